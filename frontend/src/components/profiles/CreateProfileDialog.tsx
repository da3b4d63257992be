import { useRef } from 'react';
import { X } from 'lucide-react';
import { useFocusInside } from '../../hooks/useFocusInside';
import type { ModInfo } from '../../lib/types';
import { toggleName, type ProfileDraft } from './profileDraft';
import { PROFILE_COLORS, PROFILE_ICONS } from './profileLook';

interface CreateProfileDialogProps {
  draft: ProfileDraft;
  mods: ModInfo[];
  onChange: (patch: Partial<ProfileDraft>) => void;
  onCreate: () => void;
  onClose: () => void;
}

const LABEL = 'mb-2 block text-xs font-semibold tracking-wider text-text-muted uppercase';
const FIELD =
  'w-full rounded-xl border border-border bg-surface-elevated px-4 py-2.5 text-sm text-white outline-none transition-colors placeholder:text-text-muted focus:border-border-focus';

export function CreateProfileDialog({ draft, mods, onChange, onCreate, onClose }: CreateProfileDialogProps) {
  const layer = useRef<HTMLDivElement>(null);
  useFocusInside(layer);
  return (
    <div ref={layer} className="animate-fade-in fixed inset-0 z-50 flex items-center justify-center p-6">
      <div data-testid="dialog-backdrop" className="absolute inset-0 bg-black/70 backdrop-blur-sm" onClick={onClose} />
      <div
        role="dialog"
        aria-modal="true"
        aria-labelledby="create-profile-title"
        // As high as the window allows: the fields scroll between the header and the button.
        className="animate-scale-in relative flex max-h-full w-full max-w-lg flex-col rounded-2xl border border-border bg-surface p-6 shadow-2xl"
      >
        <div className="mb-5 flex shrink-0 items-center justify-between">
          <h2 id="create-profile-title" className="text-lg font-bold text-white">
            Create new profile
          </h2>
          <button
            type="button"
            aria-label="Close"
            onClick={onClose}
            className="rounded-lg p-1.5 text-text-muted transition-colors hover:bg-white/5 hover:text-white"
          >
            <X size={16} aria-hidden />
          </button>
        </div>

        {/* Room for the rings around the chosen swatch, which the scrolling would clip. */}
        <div data-testid="dialog-body" className="-mx-3 flex min-h-0 scroll-py-3 flex-col gap-4 overflow-y-auto px-3 py-1">
          <div>
            <label htmlFor="profile-name" className={LABEL}>
              Name
            </label>
            <input
              id="profile-name"
              className={FIELD}
              placeholder="e.g. Survival Pack"
              value={draft.name}
              onChange={(e) => onChange({ name: e.target.value })}
            />
          </div>
          <div>
            <label htmlFor="profile-description" className={LABEL}>
              Description
            </label>
            <input
              id="profile-description"
              className={FIELD}
              placeholder="Brief description..."
              value={draft.description}
              onChange={(e) => onChange({ description: e.target.value })}
            />
          </div>
          <div>
            <span className={LABEL}>Icon</span>
            <div role="group" aria-label="Icon" className="flex gap-2">
              {PROFILE_ICONS.map(({ key, icon: Icon }) => (
                <button
                  key={key}
                  type="button"
                  aria-label={key}
                  aria-pressed={draft.icon === key}
                  onClick={() => onChange({ icon: key })}
                  className={`flex h-10 w-10 items-center justify-center rounded-xl border transition-colors ${
                    draft.icon === key
                      ? 'border-lime/30 bg-lime-dim text-lime'
                      : 'border-border bg-surface-elevated text-text-muted hover:text-white'
                  }`}
                >
                  <Icon size={18} aria-hidden />
                </button>
              ))}
            </div>
          </div>
          <div>
            <span className={LABEL}>Color</span>
            <div role="group" aria-label="Color" className="flex gap-2.5">
              {PROFILE_COLORS.map((color) => (
                <button
                  key={color}
                  type="button"
                  aria-label={color}
                  aria-pressed={draft.color === color}
                  onClick={() => onChange({ color })}
                  style={{ backgroundColor: color }}
                  // The chosen one's focus ring goes round its white ring, not over it.
                  className={`h-8 w-8 rounded-full transition-transform ${
                    draft.color === color
                      ? 'scale-110 ring-2 ring-white ring-offset-2 ring-offset-surface keyboard-focus:outline-offset-6'
                      : ''
                  }`}
                />
              ))}
            </div>
          </div>
          <div>
            <span className={LABEL}>{`Included mods (${draft.modFilenames.length})`}</span>
            <div className="max-h-32 overflow-y-auto rounded-xl border border-border bg-surface-elevated p-1">
              {mods.length === 0 ? (
                <p className="px-3 py-2 text-xs text-text-muted">No mods installed</p>
              ) : (
                mods.map((mod) => (
                  <label
                    key={mod.filename}
                    className="flex cursor-pointer items-center gap-2.5 rounded-lg px-3 py-1.5 text-xs text-text-secondary hover:bg-surface-hover"
                  >
                    <input
                      type="checkbox"
                      checked={draft.modFilenames.includes(mod.filename)}
                      onChange={() => onChange({ modFilenames: toggleName(draft.modFilenames, mod.filename) })}
                    />
                    <span className="truncate">{mod.filename}</span>
                  </label>
                ))
              )}
            </div>
          </div>
        </div>
        <div className="flex shrink-0 flex-col gap-4 pt-4">
          {draft.error && <p className="text-xs text-red-400">{draft.error}</p>}
          <button
            type="button"
            onClick={onCreate}
            className="w-full rounded-xl bg-lime py-3 text-sm font-bold text-black transition-colors hover:bg-lime-hover"
          >
            Create profile
          </button>
        </div>
      </div>
    </div>
  );
}
