import { Bug, CircleAlert, Info, TriangleAlert } from 'lucide-react';
import { countSeverity } from '../../lib/creator/checkJavaSource';
import type { Diagnostic } from '../../lib/creator/types';
import { IssueCounts } from './IssueCounts';

interface ProblemsPanelProps {
  diagnostics: Diagnostic[];
}

function SeverityIcon({ severity }: Pick<Diagnostic, 'severity'>) {
  if (severity === 'error') return <CircleAlert size={12} className="mt-px shrink-0 text-red-400" />;
  if (severity === 'warning') return <TriangleAlert size={12} className="mt-px shrink-0 text-yellow-400" />;
  return <Info size={12} className="mt-px shrink-0 text-lime" />;
}

const ROW_TEXT = { error: 'text-red-300', warning: 'text-yellow-200', info: 'text-text-secondary' };

export function ProblemsPanel({ diagnostics }: ProblemsPanelProps) {
  return (
    <aside data-testid="problems-panel" className="flex w-72 shrink-0 flex-col border-l border-border bg-surface">
      <div className="flex h-9 shrink-0 items-center justify-between px-3 text-[10px]">
        <span className="flex items-center gap-1.5 text-text-muted">
          <Bug size={12} />
          <span className="font-semibold tracking-widest uppercase">Problems</span>
        </span>
        <IssueCounts
          errors={countSeverity(diagnostics, 'error')}
          warnings={countSeverity(diagnostics, 'warning')}
          cleanLabel="OK"
        />
      </div>
      <ul className="min-h-0 flex-1 overflow-y-auto">
        {diagnostics.map((d, i) => (
          <li key={i} className={`flex items-start gap-2 px-3 py-1.5 text-xs ${ROW_TEXT[d.severity]}`}>
            <SeverityIcon severity={d.severity} />
            <span className="min-w-0 flex-1 truncate" title={d.message}>
              {d.message}
            </span>
            {d.line > 0 && <span className="shrink-0 text-[10px] text-text-muted">{`Ln ${d.line}, Col ${d.col}`}</span>}
          </li>
        ))}
      </ul>
    </aside>
  );
}
