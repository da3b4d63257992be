import { lazy } from 'react';
import type { PageKey } from './lib/pages';
import type { ModInfo } from './lib/types';
import { Dashboard } from './pages/Dashboard';
import { MyMods } from './pages/MyMods';

// Home and My Mods ship in the main script; the other pages are fetched the
// first time they are shown.
const Profiles = lazy(() => import('./pages/Profiles').then((m) => ({ default: m.Profiles })));
const BrowseMods = lazy(() => import('./pages/BrowseMods').then((m) => ({ default: m.BrowseMods })));
const PublishMod = lazy(() => import('./pages/PublishMod').then((m) => ({ default: m.PublishMod })));
const ModCreator = lazy(() => import('./pages/ModCreator').then((m) => ({ default: m.ModCreator })));
const Settings = lazy(() => import('./pages/Settings').then((m) => ({ default: m.Settings })));

export interface PageContext {
  mcDir: string;
  fabricInstalled: boolean;
  mods: ModInfo[];
  activeProfileName: string;
  onNavigate: (page: string) => void;
}

export function renderPage(page: PageKey, ctx: PageContext) {
  switch (page) {
    case 'dashboard':
      return <Dashboard {...ctx} />;
    case 'my-mods':
      return <MyMods />;
    case 'profiles':
      return <Profiles mods={ctx.mods} />;
    case 'browse':
      return <BrowseMods />;
    case 'publish':
      return <PublishMod />;
    case 'mod-creator':
      return <ModCreator />;
    case 'settings':
      return <Settings />;
  }
}
