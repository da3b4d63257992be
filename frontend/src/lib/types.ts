// Records the back end sends to the front end, with the back end's field names.

export interface ModInfo {
  filename: string;
  size: number;
  last_modified: number;
  enabled: boolean;
}

export interface McAccount {
  username: string;
  uuid: string;
}

export interface ModrinthSearchResult {
  id: string;
  name: string;
  author: string;
  description: string;
  download_count: number;
  icon_url: string | null;
  source: string;
  mod_type: string;
  project_id: string;
  slug: string;
}

export interface ModrinthVersionFile {
  url: string;
  filename: string;
  primary: boolean;
  size: number;
}

export interface ModrinthVersion {
  id: string;
  name: string;
  project_id: string;
  game_versions: string[];
  loaders: string[];
  files: ModrinthVersionFile[];
}

export interface MarketplaceMod {
  id: string;
  name: string;
  author: string;
  description: string;
  mod_type: string;
  download_count: number;
  thumbnail_url: string | null;
}

export interface PerfModStatus {
  slug: string;
  name: string;
  installed: boolean;
  version: string | null;
}

export interface PresetHealth {
  preset_installed: boolean;
  fabric_api_installed: boolean;
  needs_repair: boolean;
}
