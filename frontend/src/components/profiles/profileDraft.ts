import type { ProfileIcon } from '../../lib/profiles';

/** What the create dialog holds; it outlives closing the dialog while the page is shown. */
export interface ProfileDraft {
  name: string;
  description: string;
  icon: ProfileIcon;
  color: string;
  modFilenames: string[];
  error: string;
}

export const EMPTY_DRAFT: ProfileDraft = {
  name: '',
  description: '',
  icon: 'cube',
  color: '#a3e635',
  modFilenames: [],
  error: '',
};

/** Adds the name at the end, or takes it out. */
export function toggleName(names: readonly string[], name: string): string[] {
  return names.includes(name) ? names.filter((n) => n !== name) : [...names, name];
}
