import { SettingsCard } from './SettingsCard';

export const APP_VERSION = '0.1.0';

export function AboutCard() {
  return (
    <SettingsCard title="About">
      <div className="flex items-center justify-between">
        <span className="text-sm text-text-muted">Version</span>
        <span className="font-mono text-sm text-text-secondary">{APP_VERSION}</span>
      </div>
    </SettingsCard>
  );
}
