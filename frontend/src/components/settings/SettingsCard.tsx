import type { ReactNode } from 'react';
import type { LucideIcon } from 'lucide-react';

interface SettingsCardProps {
  title: string;
  icon?: LucideIcon;
  iconClassName?: string;
  iconStrokeWidth?: number;
  /** Shown at the right end of the head row. */
  aside?: ReactNode;
  /** Space between the card's blocks, as a gap utility. */
  gap?: string;
  className?: string;
  children: ReactNode;
}

export function SettingsCard({
  title,
  icon: Icon,
  iconClassName = 'text-lime',
  iconStrokeWidth = 2,
  aside,
  gap = 'gap-5',
  className = '',
  children,
}: SettingsCardProps) {
  return (
    <section aria-label={title} className={`card-surface flex flex-col rounded-2xl p-6 ${gap} ${className}`}>
      <div className="flex items-center gap-2.5">
        {Icon && <Icon size={18} strokeWidth={iconStrokeWidth} className={iconClassName} aria-hidden />}
        <h2 className="text-base font-bold text-white">{title}</h2>
        {aside && <div className="ml-auto">{aside}</div>}
      </div>
      {children}
    </section>
  );
}
