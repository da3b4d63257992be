import type { LucideIcon } from 'lucide-react';

interface CardHeaderProps {
  icon: LucideIcon;
  label: string;
}

export function CardHeader({ icon: Icon, label }: CardHeaderProps) {
  return (
    <div className="mb-4 flex items-center gap-2">
      <Icon size={18} className="text-lime" />
      <span className="text-[11px] font-semibold uppercase tracking-widest text-text-muted">{label}</span>
    </div>
  );
}
