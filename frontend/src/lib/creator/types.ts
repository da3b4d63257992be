/** One folder or file of the in-memory project. */
export interface FileEntry {
  id: string;
  name: string;
  /** Slash-separated location; kept up to date but never shown. */
  path: string;
  content: string;
  /** "java", "json", or empty for folders. */
  language: string;
  isFolder?: boolean;
  /** Folders only: ids of the entries directly inside, in insertion order. */
  children?: string[];
  expanded?: boolean;
}

export type Severity = 'error' | 'warning' | 'info';

/** One finding of the Java checker; line 0 marks the summary note. */
export interface Diagnostic {
  line: number;
  col: number;
  severity: Severity;
  message: string;
}
