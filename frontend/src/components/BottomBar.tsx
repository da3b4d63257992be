import { useState } from 'react';
import { Box, Check, LoaderCircle, Play, X } from 'lucide-react';
import { api, errorText } from '../lib/api';
import { launchErrorText } from '../lib/launchError';
import { readActiveProfileId } from '../lib/profiles';

interface BottomBarProps {
  fabricOk: boolean;
  modsCount: number;
}

export function BottomBar({ fabricOk, modsCount }: BottomBarProps) {
  const [launching, setLaunching] = useState(false);
  const [launchError, setLaunchError] = useState('');

  const launch = async () => {
    setLaunchError('');
    setLaunching(true);
    try {
      // Read at the press, so a profile activated meanwhile is the one sent.
      await api.launchMinecraft(readActiveProfileId());
    } catch (e) {
      setLaunchError(launchErrorText(errorText(e)));
    } finally {
      setLaunching(false);
    }
  };

  return (
    <div
      data-testid="bottom-bar"
      className="flex h-(--bottombar-height) shrink-0 items-center justify-between border-t border-border bg-surface-base px-6"
    >
      {/* One line at every width: the items keep their size and a long error is cut. */}
      <div className="flex min-w-0 flex-1 items-center gap-8 whitespace-nowrap text-[12px] font-medium text-text-muted">
        <span className="flex shrink-0 items-center gap-2">
          {fabricOk ? (
            <Check size={13} strokeWidth={2.5} className="text-lime" aria-label="Fabric installed" />
          ) : (
            <X size={13} strokeWidth={2.5} className="text-red-400" aria-label="Fabric missing" />
          )}
          Fabric
        </span>
        <span className="flex shrink-0 items-center gap-2">
          <Box size={13} strokeWidth={2} />
          {`${modsCount} mod${modsCount === 1 ? '' : 's'}`}
        </span>
        {launchError && (
          <span title={launchError} className="min-w-0 truncate text-[12px] font-medium text-red-400">
            {launchError}
          </span>
        )}
      </div>
      <button
        type="button"
        onClick={launch}
        disabled={launching}
        className="ml-6 flex shrink-0 items-center gap-2.5 whitespace-nowrap rounded-md bg-lime px-7 py-2.5 text-sm font-bold text-black transition-all duration-200 hover:bg-lime-hover active:scale-[0.97] disabled:cursor-not-allowed disabled:opacity-50"
      >
        {launching ? (
          <>
            <LoaderCircle size={14} className="animate-spin" />
            Launching
          </>
        ) : (
          <>
            <Play size={14} fill="currentColor" />
            Launch
          </>
        )}
      </button>
    </div>
  );
}
