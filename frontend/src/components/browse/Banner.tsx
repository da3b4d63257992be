import { useInSight } from '../../hooks/useInSight';

interface BannerProps {
  tone: 'error' | 'notice';
  text: string;
  onDismiss: () => void;
}

const LOOK = {
  error: 'border-red-500/20 bg-red-500/5 text-red-400',
  notice: 'border-yellow-500/20 bg-yellow-500/5 text-yellow-400',
};

export function Banner({ tone, text, onDismiss }: BannerProps) {
  // Shown in answer to the player, perhaps from a card far down the page.
  const ref = useInSight<HTMLDivElement>(text);
  return (
    <div ref={ref} role="alert" className={`flex items-center gap-3 rounded-xl border px-4 py-3 text-[12px] font-medium ${LOOK[tone]}`}>
      <span className="flex-1">{text}</span>
      <button type="button" onClick={onDismiss} className="shrink-0 opacity-80 transition-opacity hover:opacity-100">
        Dismiss
      </button>
    </div>
  );
}
