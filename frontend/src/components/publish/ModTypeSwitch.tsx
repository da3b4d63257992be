export type ModType = 'jar' | 'config';

export const MOD_TYPES: readonly { value: ModType; label: string }[] = [
  { value: 'jar', label: 'JAR Mod' },
  { value: 'config', label: 'Config Pack' },
];

interface ModTypeSwitchProps {
  value: ModType;
  onChange: (value: ModType) => void;
}

export function ModTypeSwitch({ value, onChange }: ModTypeSwitchProps) {
  return (
    <div role="group" aria-label="Type" className="flex gap-1 rounded-xl border border-border bg-surface-elevated p-1">
      {MOD_TYPES.map((t) => (
        <button
          key={t.value}
          type="button"
          aria-pressed={t.value === value}
          onClick={() => onChange(t.value)}
          className={`flex-1 rounded-lg py-2 text-sm font-semibold transition-colors ${
            t.value === value ? 'bg-surface-hover text-white' : 'text-text-muted hover:text-white'
          }`}
        >
          {t.label}
        </button>
      ))}
    </div>
  );
}
