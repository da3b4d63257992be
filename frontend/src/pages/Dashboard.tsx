import type { ModInfo } from '../lib/types';

export interface DashboardProps {
  mcDir: string;
  fabricInstalled: boolean;
  mods: ModInfo[];
  activeProfileName: string;
  onNavigate: (page: string) => void;
}

export function Dashboard(_props: DashboardProps) {
  return <h1 className="text-4xl font-extrabold tracking-tight text-white">Dashboard</h1>;
}
