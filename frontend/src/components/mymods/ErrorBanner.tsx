import { useInSight } from '../../hooks/useInSight';

interface ErrorBannerProps {
  text: string;
  onDismiss: () => void;
}

export function ErrorBanner({ text, onDismiss }: ErrorBannerProps) {
  // Above the list: a failure on a card far down would otherwise go unseen.
  const ref = useInSight<HTMLDivElement>(text);
  return (
    <div ref={ref} role="alert" className="flex items-center gap-2 rounded-xl border border-red-500/20 bg-red-500/5 p-4">
      <span className="flex-1 text-[12px] font-medium text-red-400">{text}</span>
      <button type="button" onClick={onDismiss} className="text-[12px] text-red-400 transition-colors hover:text-red-300">
        Dismiss
      </button>
    </div>
  );
}
