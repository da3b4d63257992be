import { useState } from 'react';
import { Check, ChevronRight, Clock, Layers } from 'lucide-react';
import type { ProfileRecord } from '../../lib/profiles';
import { profileIcon } from './profileLook';
import { ProfileMenu } from './ProfileMenu';

interface ProfileCardProps {
  profile: ProfileRecord;
  active: boolean;
  onActivate: (id: string) => void;
  onDelete: (id: string) => void;
  onDuplicate: (id: string, name: string) => void;
}

// The Default profile offers no menu: it can be neither duplicated nor deleted here.
const PERMANENT_PROFILE_ID = 'default';

export function ProfileCard({ profile, active, onActivate, onDelete, onDuplicate }: ProfileCardProps) {
  const [menuOpen, setMenuOpen] = useState(false);
  const Icon = profileIcon(profile.icon);
  const count = profile.modFilenames.length;

  return (
    <article
      aria-label={profile.name}
      data-profile-id={profile.id}
      aria-current={active || undefined}
      // The ring is an outline: the glow owns the box shadow.
      className={`card-surface p-5 hover:[transform:scale(1.02)] ${
        active ? 'glow-green-subtle outline-1 outline-lime/40' : ''
      }`}
    >
      <div className="flex items-start gap-3">
        <div
          data-testid="profile-tile"
          className="flex h-12 w-12 shrink-0 items-center justify-center rounded-xl"
          style={{ background: `linear-gradient(135deg, ${profile.color}20, ${profile.color}40)` }}
        >
          <Icon size={20} strokeWidth={2} style={{ color: profile.color }} aria-hidden />
        </div>
        <div className="min-w-0 flex-1">
          <h2 className="truncate text-sm font-bold text-white">{profile.name}</h2>
          <p className="truncate text-xs text-text-muted">{profile.description}</p>
          <p className="mt-1.5 flex items-center gap-1.5 text-[10px] text-text-muted">
            <Layers size={10} aria-hidden />
            {`${count} mods`}
            <span aria-hidden>·</span>
            <Clock size={10} aria-hidden />
            <span data-testid="profile-last-used">{new Date(profile.lastUsed).toLocaleDateString()}</span>
          </p>
        </div>
      </div>
      <div className="mt-4 flex gap-2">
        <button
          type="button"
          onClick={() => onActivate(profile.id)}
          className={`flex flex-1 items-center justify-center gap-1.5 rounded-xl py-2 text-xs font-bold transition-colors ${
            active ? 'bg-lime text-black' : 'bg-surface-elevated text-white hover:bg-surface-hover'
          }`}
        >
          {active ? (
            <>
              <Check size={13} strokeWidth={2.5} aria-hidden />
              Active
            </>
          ) : (
            <>
              Switch
              <ChevronRight size={13} aria-hidden />
            </>
          )}
        </button>
        {profile.id !== PERMANENT_PROFILE_ID && (
          <ProfileMenu
            open={menuOpen}
            onToggle={() => setMenuOpen((o) => !o)}
            onDuplicate={() => {
              setMenuOpen(false);
              onDuplicate(profile.id, `${profile.name} (Copy)`);
            }}
            onDelete={() => {
              setMenuOpen(false);
              onDelete(profile.id);
            }}
          />
        )}
      </div>
    </article>
  );
}
