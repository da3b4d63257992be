import { useCallback, useState } from 'react';
import {
  findActiveProfile,
  newProfileId,
  readActiveProfileId,
  readProfiles,
  writeActiveProfileId,
  writeProfiles,
  type ProfileIcon,
  type ProfileRecord,
} from '../lib/profiles';

// Each user of the hook holds its own copy, read from storage on mount.
export function useProfiles() {
  const [profiles, setProfiles] = useState<ProfileRecord[]>(readProfiles);
  const [activeProfileId, setActiveProfileId] = useState<string>(readActiveProfileId);

  const save = useCallback((next: ProfileRecord[]) => {
    setProfiles(next);
    writeProfiles(next);
  }, []);

  const setActiveProfile = useCallback(
    (id: string) => {
      setActiveProfileId(id);
      writeActiveProfileId(id);
      const now = Date.now();
      save(profiles.map((p) => (p.id === id ? { ...p, lastUsed: now } : p)));
    },
    [profiles, save],
  );

  const createProfile = useCallback(
    (name: string, description: string, modFilenames: string[], color: string, icon: ProfileIcon): string => {
      const now = Date.now();
      const id = newProfileId(now);
      save([...profiles, { id, name, description, modFilenames, icon, color, createdAt: now, lastUsed: now }]);
      return id;
    },
    [profiles, save],
  );

  const deleteProfile = useCallback(
    (id: string) => {
      const remaining = profiles.filter((p) => p.id !== id);
      save(remaining);
      const first = remaining[0];
      if (id === activeProfileId && first) {
        setActiveProfileId(first.id);
        writeActiveProfileId(first.id);
      }
    },
    [profiles, activeProfileId, save],
  );

  const duplicateProfile = useCallback(
    (id: string, name: string) => {
      const source = profiles.find((p) => p.id === id);
      if (!source) return;
      const now = Date.now();
      save([
        ...profiles,
        { ...source, modFilenames: [...source.modFilenames], id: newProfileId(now), name, createdAt: now, lastUsed: now },
      ]);
    },
    [profiles, save],
  );

  return {
    profiles,
    activeProfileId,
    activeProfile: findActiveProfile(profiles, activeProfileId),
    setActiveProfile,
    createProfile,
    deleteProfile,
    duplicateProfile,
  };
}
