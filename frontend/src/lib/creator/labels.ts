/** The status bar's name for a file's language. */
export function languageLabel(language: string): string {
  if (language === 'java') return 'Java';
  if (language === 'json') return 'JSON';
  return 'Text';
}

/** Colour of a file's icon in the tabs and the tree. */
export function fileIconColor(language: string): string {
  return language === 'java' ? '#e5c07b' : '#98c379';
}
