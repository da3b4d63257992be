import { languageLabel } from '../../lib/creator/labels';
import { IssueCounts } from './IssueCounts';

interface StatusBarProps {
  language: string;
  errors: number;
  warnings: number;
}

export function StatusBar({ language, errors, warnings }: StatusBarProps) {
  return (
    <div
      data-testid="creator-status"
      className="flex h-7 shrink-0 items-center justify-between border-t border-border bg-surface px-3 text-[10px] text-text-muted"
    >
      <div className="flex items-center gap-3">
        <span>{languageLabel(language)}</span>
        <span>UTF-8</span>
        <span>Spaces: 4</span>
      </div>
      <IssueCounts errors={errors} warnings={warnings} cleanLabel="No issues" />
    </div>
  );
}
