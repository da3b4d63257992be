import { useLocalStorage } from '../../hooks/useLocalStorage';
import { SETTINGS_AUTO_LAUNCH_KEY } from '../../lib/storageKeys';

// Only the preference is kept; nothing reads it yet.
export function AutoLaunchCard() {
  const [on, setOn] = useLocalStorage(SETTINGS_AUTO_LAUNCH_KEY, false);
  return (
    <section className="card-surface flex items-center justify-between rounded-2xl p-6">
      <div>
        <h2 className="text-base font-bold text-white">Auto-launch Minecraft</h2>
        <p className="mt-1 text-xs text-text-muted">Launch after mod injection</p>
      </div>
      <button
        type="button"
        role="switch"
        aria-checked={on}
        aria-label="Auto-launch Minecraft"
        onClick={() => setOn((v) => !v)}
        className={`relative h-7 w-12 shrink-0 rounded-full transition-colors duration-200 ${on ? 'bg-lime' : 'bg-surface-elevated'}`}
      >
        <span
          className={`absolute top-1 h-5 w-5 rounded-full transition-all duration-200 ${on ? 'left-6 bg-black' : 'left-1 bg-white/60'}`}
        />
      </button>
    </section>
  );
}
