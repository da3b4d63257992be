import { CircleAlert, CircleCheck, TriangleAlert } from 'lucide-react';

interface IssueCountsProps {
  errors: number;
  warnings: number;
  /** Shown with a check mark when there is neither. */
  cleanLabel: string;
}

export function IssueCounts({ errors, warnings, cleanLabel }: IssueCountsProps) {
  if (errors === 0 && warnings === 0) {
    return (
      <span className="flex items-center gap-1 text-lime">
        <CircleCheck size={11} />
        {cleanLabel}
      </span>
    );
  }
  return (
    <span className="flex items-center gap-2.5">
      {errors > 0 && (
        <span className="flex items-center gap-1 text-red-400" aria-label={`${errors} errors`}>
          <CircleAlert size={11} />
          {errors}
        </span>
      )}
      {warnings > 0 && (
        <span className="flex items-center gap-1 text-yellow-400" aria-label={`${warnings} warnings`}>
          <TriangleAlert size={11} />
          {warnings}
        </span>
      )}
    </span>
  );
}
