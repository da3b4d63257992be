// Fixed at build time in vite.config.ts.
declare const __FABRIC_INSTALLER_PAGE__: string;

/** The Fabric project's installer download page. */
export const FABRIC_INSTALLER_PAGE: string = __FABRIC_INSTALLER_PAGE__;
