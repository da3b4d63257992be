import { TrendingUp } from 'lucide-react';
import { Card } from '../Card';
import { CardHeader } from './CardHeader';
import { timeOfDay, type RecentMod } from './dashboardFigures';

const DOT_COLOURS = ['bg-lime', 'bg-blue-500', 'bg-purple-500'];

export function RecentActivity({ recent }: { recent: RecentMod[] }) {
  return (
    <Card className="animate-fade-in-up lg:col-span-2" delay={250}>
      <CardHeader icon={TrendingUp} label="Recent Activity" />
      {recent.length === 0 ? (
        <p className="text-[13px] text-text-muted">No recent activity</p>
      ) : (
        <ul className="flex flex-col gap-3">
          {recent.map((mod, i) => (
            <li key={`${mod.filename}-${i}`} className="flex items-center gap-3 text-[13px]">
              <span className={`h-2 w-2 shrink-0 rounded-full ${DOT_COLOURS[i % DOT_COLOURS.length]}`} />
              <span className="min-w-0 flex-1 truncate text-text-primary">{mod.filename}</span>
              <span className="shrink-0 font-mono text-[11px] text-text-muted">{timeOfDay(mod.modifiedMs)}</span>
            </li>
          ))}
        </ul>
      )}
    </Card>
  );
}
