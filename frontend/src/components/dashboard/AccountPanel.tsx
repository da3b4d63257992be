import { useCallback, useEffect, useRef, useState } from 'react';
import { Check, LoaderCircle, LogIn, RefreshCw, User } from 'lucide-react';
import { api, errorText } from '../../lib/api';
import type { McAccount } from '../../lib/types';

/**
 * The Microsoft account row: reads the stored account once per visit, signs
 * in, and re-logs in (sign out, then sign in again).
 */
export function AccountPanel() {
  const [account, setAccount] = useState<McAccount | null>(null);
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState('');
  // Guards against a second start before the disabled button has rendered.
  const running = useRef(false);

  useEffect(() => {
    api.getMcProfile().then(
      (answer) => setAccount(answer),
      () => undefined,
    );
  }, []);

  const signIn = useCallback(async () => {
    setBusy(true);
    setError('');
    try {
      setAccount(await api.microsoftLogin());
    } catch (e) {
      setError(errorText(e));
    } finally {
      setBusy(false);
    }
  }, []);

  const guarded = (work: () => Promise<void>) => async () => {
    if (running.current) return;
    running.current = true;
    try {
      await work();
    } finally {
      running.current = false;
    }
  };

  const relogin = guarded(async () => {
    setBusy(true);
    await api.logoutMcProfile().catch(() => undefined);
    setAccount(null);
    setError('');
    await signIn();
  });

  return (
    <div className="flex flex-wrap items-center gap-4">
      {account ? (
        <>
          <div className="flex items-center gap-3 rounded-xl border border-lime/20 bg-lime-dim px-3 py-2">
            <div className="flex h-8 w-8 items-center justify-center rounded-lg bg-lime">
              <User size={16} strokeWidth={2.5} className="text-black" />
            </div>
            <div>
              <div className="flex items-center gap-1.5 text-[13px] font-bold text-white">
                {account.username}
                <Check size={12} strokeWidth={3} className="text-lime" aria-label="linked" />
              </div>
              <div className="text-[10px] text-text-muted">Microsoft account linked</div>
            </div>
          </div>
          <button
            type="button"
            title="Re-login with Microsoft"
            onClick={relogin}
            disabled={busy}
            className="flex items-center gap-2 rounded-lg border border-border bg-surface px-3 py-2 text-[12px] font-semibold text-text-secondary transition-colors duration-200 hover:bg-surface-hover hover:text-white disabled:cursor-not-allowed disabled:opacity-50"
          >
            {busy ? <LoaderCircle size={13} className="animate-spin" /> : <RefreshCw size={13} />}
            Re-login
          </button>
        </>
      ) : (
        <>
          <button
            type="button"
            onClick={guarded(signIn)}
            disabled={busy}
            className="flex items-center gap-2 rounded-lg bg-[#0078D4] px-4 py-2 text-[13px] font-semibold text-white transition-colors duration-200 hover:bg-[#106EBE] disabled:cursor-not-allowed disabled:opacity-60"
          >
            {busy ? (
              <>
                <LoaderCircle size={14} className="animate-spin" />
                Signing in...
              </>
            ) : (
              <>
                <LogIn size={14} />
                Sign in with Microsoft
              </>
            )}
          </button>
          {error && <span className="text-xs text-red-400">{error}</span>}
        </>
      )}
      <p className="ml-auto text-[12px] text-text-muted">
        Pro tip: Press <kbd className="rounded border border-border-light bg-surface-elevated px-1.5 py-0.5 text-[10px] text-text-secondary">Ctrl</kbd>{' '}
        <kbd className="rounded border border-border-light bg-surface-elevated px-1.5 py-0.5 text-[10px] text-text-secondary">K</kbd> for universal search
      </p>
    </div>
  );
}
