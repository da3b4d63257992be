// Every key the front end keeps in web storage. Plain-text keys hold the bare
// text; all others hold JSON.

/** Plain text: the page shown last. */
export const CURRENT_PAGE_KEY = 'app:currentPage';
/** Plain text "true" once the welcome slides have been finished. */
export const ONBOARDING_COMPLETE_KEY = 'kv:onboarding.complete';
/** JSON list of profile records. */
export const PROFILES_KEY = 'kv:profiles';
/** Plain text: the active profile's id. */
export const ACTIVE_PROFILE_KEY = 'kv:activeProfileId';
/** JSON object: mod file name to its display data. */
export const MOD_META_KEY = 'mod_meta';

// Kept through useLocalStorage (JSON values).
export const BROWSE_SEARCH_KEY = 'browse:search';
export const BROWSE_SOURCE_FILTER_KEY = 'browse:sourceFilter';
export const BROWSE_GAME_VERSION_KEY = 'browse:gameVersion';
export const BROWSE_LOADER_KEY = 'browse:loader';
export const BROWSE_SORT_MODE_KEY = 'browse:sortMode';
export const SETTINGS_AUTO_LAUNCH_KEY = 'settings:autoLaunch';
export const SETTINGS_PERF_GAME_VERSION_KEY = 'settings:perfGameVersion';
export const SETTINGS_SELECTED_PRESET_KEY = 'settings:selectedPreset';
export const SETTINGS_JVM_ARGS_KEY = 'settings:jvmArgs';
export const MODCREATOR_SHOW_FILE_TREE_KEY = 'modcreator:showFileTree';
export const MODCREATOR_SHOW_DIAGNOSTICS_KEY = 'modcreator:showDiagnostics';
export const MODCREATOR_FONT_SIZE_KEY = 'modcreator:fontSize';
