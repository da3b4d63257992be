import { Download, ExternalLink } from 'lucide-react';
import { api } from '../../lib/api';
import { FABRIC_INSTALLER_PAGE } from '../../lib/fabricInstallerPage';
import { SettingsCard } from './SettingsCard';

export function FabricLoaderCard() {
  // Without the shell's opener, the web view's own window opening still gets the player there.
  const open = () => {
    api.openExternal(FABRIC_INSTALLER_PAGE).catch(() => {
      window.open(FABRIC_INSTALLER_PAGE, '_blank');
    });
  };
  // The amber border is marked important: the card surface's own border stands
  // outside the utility layers and would win over a plain utility.
  return (
    <SettingsCard title="Fabric loader" icon={Download} iconClassName="text-amber-400" className="border-amber-500/20!">
      <p className="text-xs leading-relaxed text-text-secondary">
        Fabric is required to launch modded Minecraft. Download the installer, run it, select your Minecraft version,
        and click Install.
      </p>
      <button
        type="button"
        onClick={open}
        className="flex items-center gap-2 self-start rounded-xl bg-amber-500/20 px-4 py-2.5 text-sm font-bold text-amber-400 transition-colors hover:bg-amber-500/30"
      >
        <Download size={14} aria-hidden />
        Download Fabric installer
        <ExternalLink size={12} className="opacity-60" aria-hidden />
      </button>
    </SettingsCard>
  );
}
