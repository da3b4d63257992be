// The marketplace's list as its command hands it to the page: a jar with a
// picture, a config pack without one, and another jar.
export const MARKETPLACE = [
  {
    id: 'mk_101',
    name: 'Cozy Lanterns',
    author: 'emberlight',
    description: 'Hanging lanterns that sway in the wind and light up village paths at dusk.',
    mod_type: 'jar',
    download_count: 18_420,
    thumbnail_url: 'https://market.example/thumbs/cozy-lanterns.png',
  },
  {
    id: 'mk_102',
    name: 'Quiet Nights',
    author: 'nox',
    description: 'A config that turns down ambient cave sounds.',
    mod_type: 'config',
    download_count: 999,
    thumbnail_url: null,
  },
  {
    id: 'mk_103',
    name: 'Ore Whisper',
    author: 'deepslate_dan',
    description: 'Subtle particles hint at ores behind nearby stone.',
    mod_type: 'jar',
    download_count: 4_210,
    thumbnail_url: 'https://market.example/thumbs/ore-whisper.png',
  },
];
