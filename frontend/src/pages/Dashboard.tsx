import { Box, Check, ChevronRight, Folder, Layers, Plus, Star, X, Zap } from 'lucide-react';
import { Card } from '../components/Card';
import { AccountPanel } from '../components/dashboard/AccountPanel';
import { CardHeader } from '../components/dashboard/CardHeader';
import { QuickStats } from '../components/dashboard/QuickStats';
import { RecentActivity } from '../components/dashboard/RecentActivity';
import { dashboardFigures } from '../components/dashboard/dashboardFigures';
import { api } from '../lib/api';
import type { ModInfo } from '../lib/types';

export interface DashboardProps {
  mcDir: string;
  fabricInstalled: boolean;
  mods: ModInfo[];
  activeProfileName: string;
  onNavigate: (page: string) => void;
}

const linkButton =
  'mt-4 flex items-center gap-1 text-[12px] font-semibold text-lime transition-colors duration-200 hover:text-lime-hover';
// Never narrower than icon and label: when the card has no room for both
// buttons side by side, the second wraps onto a row of its own.
const actionButton =
  'flex flex-1 items-center justify-center gap-1.5 whitespace-nowrap rounded-lg border border-border bg-surface-elevated px-1.5 py-2.5 text-[12px] font-semibold text-white transition-colors duration-200 hover:bg-surface-hover';

export function Dashboard({ mcDir, fabricInstalled, mods, activeProfileName, onNavigate }: DashboardProps) {
  const figures = dashboardFigures(mods);

  return (
    <div className="flex flex-col gap-8 animate-fade-in">
      <div className="animate-fade-in-up">
        <h1 className="text-3xl font-bold tracking-[-0.03em] text-white">Dashboard</h1>
        <p className="mt-1 text-text-secondary">Hello, builder. Ready to go?</p>
      </div>

      <div className="flex flex-col gap-2">
        <div className="grid grid-cols-1 gap-5 lg:grid-cols-4">
          <QuickStats figures={figures} />

          <Card className="min-w-0 animate-fade-in-up" delay={150}>
            <CardHeader icon={Folder} label="Directory" />
            <p className="truncate font-mono text-[12px] text-text-secondary" title={mcDir || undefined}>
              {mcDir || 'Not detected'}
            </p>
            <button type="button" className={linkButton} onClick={() => api.openMinecraftDir().catch(() => undefined)}>
              Open folder
              <ChevronRight size={14} />
            </button>
          </Card>

          <Card className="animate-fade-in-up" delay={150}>
            <CardHeader icon={Zap} label="Fabric" />
            {fabricInstalled ? (
              <p className="flex items-center gap-2 text-[14px] font-semibold text-white">
                <Check size={16} strokeWidth={2.5} className="text-lime" />
                Installed
              </p>
            ) : (
              <p className="flex items-center gap-2 text-[14px] font-semibold text-white">
                <X size={16} strokeWidth={2.5} className="text-red-400" />
                Not installed
              </p>
            )}
          </Card>

          <Card className="min-w-0 animate-fade-in-up" delay={200}>
            <CardHeader icon={Layers} label="Active Profile" />
            <p className="flex items-center gap-2">
              <span className="h-2 w-2 shrink-0 rounded-full bg-lime animate-glow-wave" />
              <span className="truncate text-[14px] font-bold text-white">{activeProfileName}</span>
            </p>
            <button type="button" className={linkButton} onClick={() => onNavigate('profiles')}>
              Switch profile
              <ChevronRight size={14} />
            </button>
          </Card>

          <Card className="animate-fade-in-up" delay={200}>
            <CardHeader icon={Star} label="Quick Actions" />
            <div className="flex flex-wrap gap-2">
              <button type="button" className={actionButton} onClick={() => onNavigate('browse')}>
                <Plus size={14} className="shrink-0" />
                Add Mod
              </button>
              <button type="button" className={actionButton} onClick={() => onNavigate('mod-creator')}>
                <Box size={14} className="shrink-0" />
                Create
              </button>
            </div>
          </Card>

          <RecentActivity recent={figures.recent} />
        </div>

        <AccountPanel />
      </div>
    </div>
  );
}
