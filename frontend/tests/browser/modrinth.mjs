// Modrinth as its commands hand it to the page, made from recorded answers
// of the Modrinth API (tests/fixtures/): search results and two versions.
import { readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const fixtures = join(dirname(fileURLToPath(import.meta.url)), '..', 'fixtures');

const fixture = (name) => JSON.parse(readFileSync(join(fixtures, name), 'utf8'));

// A search hit as the search command hands it to the page.
function resultFromHit(hit) {
  const c = hit.categories;
  return {
    id: `modrinth_${hit.project_id}`,
    name: hit.title,
    author: hit.author,
    description: hit.description,
    download_count: hit.downloads >>> 0,
    icon_url: hit.icon_url ?? null,
    source: 'modrinth',
    mod_type: c.includes('fabric') ? 'fabric' : c.includes('neoforge') || c.includes('forge') ? 'forge' : 'mod',
    project_id: hit.project_id,
    slug: hit.slug,
  };
}

const version = ({ id, name, project_id, game_versions, loaders, files }) => ({
  id,
  name,
  project_id,
  game_versions,
  loaders,
  files: files.map(({ url, filename, primary, size }) => ({ url, filename, primary, size })),
});

export const searchResults = fixture('modrinth-search.aternos-fixture.json').hits.map(resultFromHit);
export const versions = [
  version(fixture('modrinth-project-versions.openapi-example.json')[0]),
  version(fixture('modrinth-version.aternos-fixture.json')),
];
