import { Suspense, useCallback, useEffect, useState } from 'react';
import { createPortal } from 'react-dom';
import { BottomBar } from './components/BottomBar';
import { CommandPalette } from './components/CommandPalette';
import { FabricBanner } from './components/FabricBanner';
import { Onboarding } from './components/Onboarding';
import { PageLoading } from './components/PageLoading';
import { Sidebar } from './components/Sidebar';
import { TitleBar } from './components/TitleBar';
import { useFocusInSight } from './hooks/focusOnPage';
import { useKeyboardFocusMark } from './hooks/useKeyboardFocusMark';
import { useOnboarding } from './hooks/useOnboarding';
import { useTextOnlyContextMenu } from './hooks/useTextOnlyContextMenu';
import { api } from './lib/api';
import { loadInitialPage, toPageKey, type PageKey } from './lib/pages';
import { findActiveProfile, readActiveProfileId, readProfiles } from './lib/profiles';
import { CURRENT_PAGE_KEY } from './lib/storageKeys';
import type { ModInfo } from './lib/types';
import { renderPage } from './pageTable';

export function App() {
  const [page, setPage] = useState<PageKey>(loadInitialPage);
  const [paletteOpen, setPaletteOpen] = useState(false);
  const [mcDir, setMcDir] = useState('');
  const [fabricInstalled, setFabricInstalled] = useState(false);
  const [mods, setMods] = useState<ModInfo[]>([]);
  const { showOnboarding, complete } = useOnboarding();
  useTextOnlyContextMenu();
  useKeyboardFocusMark();
  useFocusInSight();

  const onNavigate = useCallback((key: string) => setPage(toPageKey(key)), []);
  const closePalette = useCallback(() => setPaletteOpen(false), []);

  // Also replaces an invalid stored page with the one actually shown.
  useEffect(() => {
    localStorage.setItem(CURRENT_PAGE_KEY, page);
  }, [page]);

  // The start-up snapshot: three calls side by side, each filling its own state once.
  useEffect(() => {
    let live = true;
    api.detectMinecraftDir().then(
      (dir) => live && setMcDir(dir),
      (e) => console.error('detectMinecraftDir failed:', e),
    );
    api.detectFabricDir().then(
      (ok) => live && setFabricInstalled(ok),
      (e) => console.error('detectFabricDir failed:', e),
    );
    api.listInstalledMods().then(
      (list) => live && setMods(list),
      (e) => console.error('listInstalledMods failed:', e),
    );
    return () => {
      live = false;
    };
  }, []);

  // Not while the onboarding shows: the palette would open unseen beneath it.
  useEffect(() => {
    if (showOnboarding) return undefined;
    const onKey = (e: KeyboardEvent) => {
      if (e.key === 'k' && (e.ctrlKey || e.metaKey)) {
        e.preventDefault();
        setPaletteOpen((open) => !open);
      }
    };
    document.addEventListener('keydown', onKey);
    return () => document.removeEventListener('keydown', onKey);
  }, [showOnboarding]);

  // Read afresh each render, so Home names the profile activated meanwhile.
  const activeProfileName = findActiveProfile(readProfiles(), readActiveProfileId())?.name ?? '';

  return (
    <div className="flex h-screen w-screen flex-col overflow-hidden bg-surface-base text-white">
      <div data-testid="frame" className="flex min-h-0 flex-1 flex-col">
        <TitleBar />
        <div className="flex min-h-0 flex-1">
          <Sidebar currentPage={page} onNavigate={onNavigate} />
          <div className="flex min-w-0 flex-1 flex-col bg-surface-main">
            {mcDir !== '' && !fabricInstalled && <FabricBanner onNavigate={onNavigate} />}
            {/* Keyed by page: the previous page goes at once, not hidden behind the
                fallback, and the new one starts at its top, not where the last was scrolled.
                A focused control scrolls in with room for its ring. */}
            <main key={page} data-testid="page-area" className="min-h-0 flex-1 scroll-py-3 overflow-y-auto p-8 lg:p-10">
              <Suspense fallback={<PageLoading />}>
                {renderPage(page, { mcDir, fabricInstalled, mods, activeProfileName, onNavigate })}
              </Suspense>
            </main>
            <BottomBar fabricOk={fabricInstalled} modsCount={mods.length} />
          </div>
        </div>
      </div>
      {paletteOpen &&
        // On the document itself: over an open dialog, which makes everything
        // else inert, the frame included.
        createPortal(<CommandPalette onNavigate={onNavigate} onClose={closePalette} />, document.body)}
      {showOnboarding && <Onboarding onComplete={complete} />}
    </div>
  );
}
