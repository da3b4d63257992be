import { X } from 'lucide-react';

interface BuildMessageBarProps {
  message: string;
  onDismiss: () => void;
}

export function BuildMessageBar({ message, onDismiss }: BuildMessageBarProps) {
  const failed = message.startsWith('Build failed');
  return (
    <div
      role="status"
      className={`flex shrink-0 items-center justify-between px-4 py-2 text-xs font-medium ${
        failed ? 'bg-red-500/10 text-red-400' : 'bg-lime-dim text-lime'
      }`}
    >
      <span>{message}</span>
      <button type="button" aria-label="Dismiss build message" onClick={onDismiss} className="rounded p-0.5 opacity-70 hover:opacity-100">
        <X size={14} />
      </button>
    </div>
  );
}
