import { useEffect, useRef, useState } from 'react';
import { Check, Copy, Cpu } from 'lucide-react';
import { useLocalStorage } from '../../hooks/useLocalStorage';
import { JVM_PRESETS } from '../../lib/jvmPresets';
import { SETTINGS_JVM_ARGS_KEY, SETTINGS_SELECTED_PRESET_KEY } from '../../lib/storageKeys';
import { SettingsCard } from './SettingsCard';

const COPIED_MS = 2000;

// The text is kept and offered for copying; the launch does not read it.
export function JvmArgsCard() {
  const [selected, setSelected] = useLocalStorage(SETTINGS_SELECTED_PRESET_KEY, 0);
  const [args, setArgs] = useLocalStorage(SETTINGS_JVM_ARGS_KEY, JVM_PRESETS[0]!.args);
  const [copied, setCopied] = useState(false);
  const timer = useRef<ReturnType<typeof setTimeout>>();

  useEffect(() => () => clearTimeout(timer.current), []);

  // A stored index outside the list highlights nothing and leaves the text alone.
  const preset = Number.isInteger(selected) ? JVM_PRESETS[selected] : undefined;

  const choose = (index: number) => {
    setSelected(index);
    setArgs(JVM_PRESETS[index]!.args);
  };

  const copy = () => {
    navigator.clipboard.writeText(args).then(
      () => {
        setCopied(true);
        clearTimeout(timer.current);
        timer.current = setTimeout(() => setCopied(false), COPIED_MS);
      },
      () => undefined,
    );
  };

  return (
    <SettingsCard title="JVM Arguments" icon={Cpu}>
      <div className="flex gap-2">
        {JVM_PRESETS.map((p, i) => (
          <button
            key={p.name}
            type="button"
            aria-pressed={i === selected}
            onClick={() => choose(i)}
            className={`rounded-lg px-3 py-1.5 text-xs font-semibold transition-colors ${
              i === selected
                ? 'bg-lime text-black'
                : 'bg-surface-elevated text-text-muted hover:bg-surface-hover hover:text-white'
            }`}
          >
            {p.name}
          </button>
        ))}
      </div>
      {preset && <p className="text-xs text-text-muted">{preset.description}</p>}
      <div className="relative">
        <textarea
          aria-label="JVM arguments"
          rows={3}
          value={args}
          onChange={(e) => setArgs(e.target.value)}
          spellCheck={false}
          className="block w-full resize-none rounded-xl border border-border bg-surface-elevated py-3 pr-10 pl-4 font-mono text-xs text-text-secondary outline-none focus:border-border-focus"
        />
        <button
          type="button"
          aria-label={copied ? 'Copied' : 'Copy JVM arguments'}
          onClick={copy}
          className="absolute top-3 right-3 text-text-muted transition-colors hover:text-white"
        >
          {copied ? <Check size={12} className="text-lime" aria-hidden /> : <Copy size={12} aria-hidden />}
        </button>
      </div>
    </SettingsCard>
  );
}
