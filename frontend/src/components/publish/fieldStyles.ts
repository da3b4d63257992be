export const LABEL_CLASS = 'mb-2 block text-xs font-semibold tracking-wider text-text-muted uppercase';

export const FIELD_CLASS =
  'w-full rounded-xl border border-border bg-surface-elevated px-4 py-3 text-sm text-white outline-none transition-colors placeholder:text-text-muted focus:border-border-focus';
