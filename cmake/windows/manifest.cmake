# The program's manifest as a resource that the command harness is built with
# (kestrovane_embed_manifest), so that it runs under the same settings as the
# program itself. The test programs need none of its settings and go without.
set(KESTROVANE_MANIFEST_RC ${CMAKE_BINARY_DIR}/generated/manifest.rc)
configure_file(${CMAKE_SOURCE_DIR}/cmake/windows/manifest.rc.in ${KESTROVANE_MANIFEST_RC} @ONLY)

function(kestrovane_embed_manifest target)
  target_sources(${target} PRIVATE ${KESTROVANE_MANIFEST_RC})
  # The resource compiler's output goes stale with the manifest it embeds.
  set_source_files_properties(${KESTROVANE_MANIFEST_RC} TARGET_DIRECTORY ${target} PROPERTIES
    OBJECT_DEPENDS ${CMAKE_SOURCE_DIR}/config/windows/kestrovane.manifest)
endfunction()
