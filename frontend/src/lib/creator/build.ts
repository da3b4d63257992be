import { checkJavaSource, countSeverity } from './checkJavaSource';
import type { FileEntry } from './types';

const plural = (n: number, word: string) => `${n} ${word}${n > 1 ? 's' : ''}`;

/** Errors and warnings over every Java file of the project. */
export function countProjectIssues(entries: readonly FileEntry[]): { errors: number; warnings: number } {
  let errors = 0;
  let warnings = 0;
  for (const entry of entries) {
    if (entry.isFolder || entry.language !== 'java') continue;
    const found = checkJavaSource(entry.content);
    errors += countSeverity(found, 'error');
    warnings += countSeverity(found, 'warning');
  }
  return { errors, warnings };
}

/** The one-line verdict shown after a build. */
export function buildVerdict(errors: number, warnings: number): string {
  if (errors > 0) {
    return `Build failed — ${plural(errors, 'error')}${warnings > 0 ? `, ${plural(warnings, 'warning')}` : ''}`;
  }
  return warnings === 0 ? 'Build succeeded — no issues found' : `Build succeeded with ${plural(warnings, 'warning')}`;
}

/** The problems toggle's label for the shown file. */
export function problemsLabel(errors: number, warnings: number): string {
  if (errors > 0) return plural(errors, 'error');
  if (warnings > 0) return plural(warnings, 'warning');
  return 'Clean';
}
