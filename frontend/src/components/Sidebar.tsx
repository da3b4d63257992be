import { useState } from 'react';
import { Box, CodeXml, Globe, House, Layers, Settings, Upload, type LucideIcon } from 'lucide-react';
import type { PageKey } from '../lib/pages';

export const NAV_ITEMS: readonly { page: PageKey; label: string; icon: LucideIcon }[] = [
  { page: 'dashboard', label: 'Home', icon: House },
  { page: 'my-mods', label: 'My Mods', icon: Box },
  { page: 'profiles', label: 'Profiles', icon: Layers },
  { page: 'mod-creator', label: 'Create', icon: CodeXml },
  { page: 'browse', label: 'Browse', icon: Globe },
  { page: 'publish', label: 'Publish', icon: Upload },
  { page: 'settings', label: 'Settings', icon: Settings },
];

interface SidebarProps {
  currentPage: PageKey;
  onNavigate: (page: string) => void;
}

export function Sidebar({ currentPage, onNavigate }: SidebarProps) {
  const [expanded, setExpanded] = useState(false);

  return (
    <aside
      data-testid="sidebar"
      onMouseEnter={() => setExpanded(true)}
      onMouseLeave={() => setExpanded(false)}
      style={{ width: expanded ? 'var(--sidebar-expanded)' : 'var(--sidebar-width)' }}
      className="relative z-20 flex h-full shrink-0 flex-col border-r border-white/5 bg-[#050508] transition-[width] duration-200 ease-out"
    >
      <div className="flex h-[72px] shrink-0 items-center justify-center">
        <div className="flex h-9 w-9 items-center justify-center rounded-full bg-lime/15 text-[14px] font-black tracking-tight text-lime">
          K
        </div>
      </div>
      <nav className="flex flex-1 flex-col gap-1 overflow-y-auto overflow-x-hidden px-[10px] py-6">
        {NAV_ITEMS.map(({ page, label, icon: Icon }) => {
          const active = page === currentPage;
          return (
            <button
              key={page}
              type="button"
              aria-label={label}
              aria-current={active ? 'page' : undefined}
              onClick={() => onNavigate(page)}
              className={[
                'flex w-full items-center border-l-[3px] transition-all duration-200 ease-out',
                expanded ? 'gap-3 p-3' : 'justify-center py-3',
                active
                  ? 'border-lime bg-[rgba(132,204,22,0.06)] text-white'
                  : 'border-transparent text-text-muted hover:bg-white/[0.03] hover:text-white',
              ].join(' ')}
            >
              <Icon size={20} strokeWidth={active ? 2.2 : 1.5} className={`shrink-0 ${active ? 'text-lime' : ''}`} />
              {expanded && <span className="whitespace-nowrap text-[13px] font-medium">{label}</span>}
            </button>
          );
        })}
      </nav>
    </aside>
  );
}
