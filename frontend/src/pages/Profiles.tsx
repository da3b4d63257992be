import { useRef, useState } from 'react';
import { createPortal } from 'react-dom';
import { Plus } from 'lucide-react';
import { CreateProfileDialog } from '../components/profiles/CreateProfileDialog';
import { ProfileCard } from '../components/profiles/ProfileCard';
import { EMPTY_DRAFT, type ProfileDraft } from '../components/profiles/profileDraft';
import { sortByLastUsed } from '../components/profiles/sortByLastUsed';
import { useFocusHandover } from '../hooks/focusOnPage';
import { useProfiles } from '../hooks/useProfiles';
import type { ModInfo } from '../lib/types';

export interface ProfilesProps {
  mods: ModInfo[];
}

export function Profiles({ mods }: ProfilesProps) {
  const { profiles, activeProfileId, setActiveProfile, createProfile, deleteProfile, duplicateProfile } = useProfiles();
  const [dialogOpen, setDialogOpen] = useState(false);
  const [draft, setDraft] = useState<ProfileDraft>(EMPTY_DRAFT);
  const grid = useRef<HTMLDivElement>(null);
  const newProfile = useRef<HTMLButtonElement>(null);
  // The keyboard moves on to the card after the deleted one, the one before
  // when it was the last, and to "New profile" when none is left.
  const handOver = useFocusHandover((card) => card.querySelector('button'), newProfile);

  const remove = (id: string) => {
    const cards = Array.from(grid.current?.querySelectorAll<HTMLElement>('[data-profile-id]') ?? []);
    handOver(cards.find((card) => card.dataset.profileId === id));
    deleteProfile(id);
  };

  const create = () => {
    const name = draft.name.trim();
    if (name === '') {
      setDraft((d) => ({ ...d, error: 'Name is required' }));
      return;
    }
    createProfile(name, draft.description.trim(), draft.modFilenames, draft.color, draft.icon);
    setDialogOpen(false);
    // The icon and colour stay for the next profile.
    setDraft((d) => ({ ...d, name: '', description: '', modFilenames: [], error: '' }));
  };

  return (
    <div className="animate-fade-in flex flex-col gap-8">
      <header className="flex items-center justify-between gap-4">
        <div>
          <h1 className="text-3xl font-bold tracking-[-0.03em] text-white">Profiles</h1>
          <p className="mt-1 text-sm text-text-secondary">Switch between mod configurations instantly.</p>
        </div>
        <button
          ref={newProfile}
          type="button"
          onClick={() => setDialogOpen(true)}
          className="flex items-center gap-2 rounded-xl bg-lime px-4 py-2.5 text-sm font-bold text-black transition-colors hover:bg-lime-hover"
        >
          <Plus size={16} strokeWidth={2.5} aria-hidden />
          New profile
        </button>
      </header>

      <div ref={grid} data-testid="profile-grid" className="grid grid-cols-2 gap-5 lg:grid-cols-3 xl:grid-cols-4">
        {sortByLastUsed(profiles).map((p) => (
          <ProfileCard
            key={p.id}
            profile={p}
            active={p.id === activeProfileId}
            onActivate={setActiveProfile}
            onDelete={remove}
            onDuplicate={duplicateProfile}
          />
        ))}
      </div>

      {dialogOpen &&
        // On the document itself: the page's fade-in makes a stacking context
        // that would keep the sidebar above the backdrop.
        createPortal(
          <CreateProfileDialog
            draft={draft}
            mods={mods}
            onChange={(patch) => setDraft((d) => ({ ...d, ...patch }))}
            onCreate={create}
            onClose={() => setDialogOpen(false)}
          />,
          document.body,
        )}
    </div>
  );
}
