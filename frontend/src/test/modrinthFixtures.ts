import search from '../../tests/fixtures/modrinth-search.aternos-fixture.json';
import withPrimary from '../../tests/fixtures/modrinth-version.aternos-fixture.json';
import withoutPrimary from '../../tests/fixtures/modrinth-project-versions.openapi-example.json';
import type { ModrinthSearchResult, ModrinthVersion } from '../lib/types';

// Recorded Modrinth answers, turned into the records the back end hands the
// page: a search hit becomes a ModrinthSearchResult the way the search
// command maps it, and a version keeps only its declared keys.

interface Hit {
  project_id: string;
  slug: string;
  title: string;
  description: string;
  author: string;
  downloads: number;
  icon_url?: string | null;
  categories: string[];
}

function modType(categories: string[]): string {
  if (categories.includes('fabric')) return 'fabric';
  if (categories.includes('neoforge') || categories.includes('forge')) return 'forge';
  return 'mod';
}

export function resultFromHit(hit: Hit): ModrinthSearchResult {
  return {
    id: `modrinth_${hit.project_id}`,
    name: hit.title,
    author: hit.author,
    description: hit.description,
    download_count: hit.downloads >>> 0,
    icon_url: hit.icon_url ?? null,
    source: 'modrinth',
    mod_type: modType(hit.categories),
    project_id: hit.project_id,
    slug: hit.slug,
  };
}

function version(v: ModrinthVersion): ModrinthVersion {
  return {
    id: v.id,
    name: v.name,
    project_id: v.project_id,
    game_versions: v.game_versions,
    loaders: v.loaders,
    files: v.files.map(({ url, filename, primary, size }) => ({ url, filename, primary, size })),
  };
}

/** fabric-api, sodium and iris, in the order Modrinth answered them. */
export const searchResults: ModrinthSearchResult[] = search.hits.map(resultFromHit);
/** A version whose one file is not primary. */
export const versionWithoutPrimary: ModrinthVersion = version(withoutPrimary[0] as ModrinthVersion);
/** A version whose one file is primary. */
export const versionWithPrimary: ModrinthVersion = version(withPrimary as ModrinthVersion);
