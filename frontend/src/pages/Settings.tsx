import { useEffect, useState } from 'react';
import { AboutCard } from '../components/settings/AboutCard';
import { AutoLaunchCard } from '../components/settings/AutoLaunchCard';
import { FabricLoaderCard } from '../components/settings/FabricLoaderCard';
import { JvmArgsCard } from '../components/settings/JvmArgsCard';
import { MinecraftDirCard } from '../components/settings/MinecraftDirCard';
import { PerformanceCard } from '../components/settings/PerformanceCard';
import { UpdatesCard } from '../components/settings/UpdatesCard';
import { api } from '../lib/api';

export function Settings() {
  const [mcDir, setMcDir] = useState('');

  useEffect(() => {
    let live = true;
    api.detectMinecraftDir().then(
      (dir) => live && setMcDir(dir),
      () => undefined,
    );
    return () => {
      live = false;
    };
  }, []);

  return (
    <div className="animate-fade-in flex max-w-2xl flex-col gap-6">
      <header>
        <h1 className="text-4xl font-extrabold tracking-tight text-white">Settings</h1>
        <p className="mt-2 text-base text-text-secondary">App configuration and account info.</p>
      </header>
      <PerformanceCard />
      <JvmArgsCard />
      <MinecraftDirCard mcDir={mcDir} />
      <FabricLoaderCard />
      <AutoLaunchCard />
      <UpdatesCard />
      <AboutCard />
    </div>
  );
}
