import { FileUp, Upload } from 'lucide-react';

interface ModFileButtonProps {
  path: string;
  onPick: () => void;
}

export function ModFileButton({ path, onPick }: ModFileButtonProps) {
  const Icon = path ? FileUp : Upload;
  return (
    <button
      type="button"
      onClick={onPick}
      title={path || undefined}
      className={`flex w-full items-center gap-3 rounded-xl border border-dashed border-border-light bg-surface-elevated px-4 py-4 text-left text-sm transition-colors hover:border-border-focus ${
        path ? 'text-white' : 'text-text-muted'
      }`}
    >
      <Icon size={18} className={`shrink-0 ${path ? 'text-lime' : ''}`} aria-hidden />
      <span className="min-w-0 truncate">{path || 'Select a .jar file'}</span>
    </button>
  );
}
