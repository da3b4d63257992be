import { Sparkles } from 'lucide-react';
import { Card } from '../Card';
import { CountUp } from '../CountUp';
import { CardHeader } from './CardHeader';
import type { DashboardFigures } from './dashboardFigures';

interface BarProps {
  percent: number;
  fill: string;
  label: string;
}

function Bar({ percent, fill, label }: BarProps) {
  return (
    <div className="mt-4 h-1.5 w-full overflow-hidden rounded-full bg-surface-elevated" role="presentation">
      <div
        data-testid={label}
        className={`h-full rounded-full transition-[width] duration-700 ${fill}`}
        style={{ width: `${percent}%` }}
      />
    </div>
  );
}

export function QuickStats({ figures }: { figures: DashboardFigures }) {
  return (
    <Card className="relative overflow-hidden animate-fade-in-up lg:col-span-2 lg:row-span-2" delay={100}>
      <div className="pointer-events-none absolute right-0 top-0 h-56 w-56 bg-[radial-gradient(circle_at_top_right,var(--color-lime-dim),transparent_70%)]" />
      <CardHeader icon={Sparkles} label="Quick Stats" />
      <div className="relative grid grid-cols-2 gap-8 pt-2">
        <div>
          <div className="text-[40px] font-extrabold leading-none tracking-tight text-white">
            <CountUp value={figures.installedCount} />
          </div>
          <div className="mt-2 text-[13px] text-text-secondary">Installed mods</div>
          <Bar percent={figures.activeShare} fill="bg-lime" label="active-bar" />
          <div className="mt-2 text-[12px] text-text-muted">
            {`${figures.activeCount} active · ${figures.activeShare}%`}
          </div>
        </div>
        <div>
          <div className="text-[40px] font-extrabold leading-none tracking-tight text-white">
            <CountUp value={Math.round(figures.totalMb)} />
            <span className="ml-1 text-[16px] font-semibold text-text-muted">MB</span>
          </div>
          <div className="mt-2 text-[13px] text-text-secondary">Total mod size</div>
          <Bar percent={figures.sizeBarPercent} fill="bg-blue-500" label="size-bar" />
        </div>
      </div>
    </Card>
  );
}
