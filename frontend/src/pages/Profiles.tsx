import type { ModInfo } from '../lib/types';

export interface ProfilesProps {
  mods: ModInfo[];
}

export function Profiles(_props: ProfilesProps) {
  return <h1 className="text-4xl font-extrabold tracking-tight text-white">Profiles</h1>;
}
