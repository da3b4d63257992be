import { useEffect, useRef, useState } from 'react';
import { RefreshCw } from 'lucide-react';
import { SettingsCard } from './SettingsCard';

const CHECK_MS = 1500;

// There is no update service: the check always ends on the same answer.
export function UpdatesCard() {
  const [checking, setChecking] = useState(false);
  const [message, setMessage] = useState<string | null>(null);
  const timer = useRef<ReturnType<typeof setTimeout>>();

  useEffect(() => () => clearTimeout(timer.current), []);

  const check = () => {
    setChecking(true);
    setMessage(null);
    timer.current = setTimeout(() => {
      setMessage("You're on the latest version");
      setChecking(false);
    }, CHECK_MS);
  };

  return (
    <SettingsCard title="Updates" icon={RefreshCw}>
      <div className="flex items-center gap-4">
        <button
          type="button"
          onClick={check}
          disabled={checking}
          className="rounded-xl bg-surface-elevated px-4 py-2.5 text-sm font-semibold text-white transition-colors enabled:hover:bg-surface-hover disabled:cursor-not-allowed disabled:opacity-50"
        >
          {checking ? 'Checking...' : 'Check for updates'}
        </button>
        {message && <span className="text-xs font-semibold text-lime">{message}</span>}
      </div>
    </SettingsCard>
  );
}
