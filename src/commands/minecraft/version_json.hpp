// The game's and the Fabric loader's version files, as far as the launch
// reads them. Every other key of a version file is skipped.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.hpp"
#include "json/record.hpp"

namespace kestrovane {

struct LibraryOs {
    std::optional<std::string> name;
};

struct LibraryRule {
    // Compared as text, so "Allow" or an empty action disallows.
    std::string action;  // "allow" allows; anything else disallows
    std::optional<LibraryOs> os;
};

// The download entry's artifact; only its path is read.
struct LibraryArtifact {
    std::string path;  // relative to the libraries folder, "/"-separated
};

struct LibraryDownload {
    std::optional<LibraryArtifact> artifact;
};

// One entry of a version file's "libraries" list; `downloads` and `rules` may each be absent.
struct Library {
    std::string name;  // group:artifact:version[:more]
    std::optional<LibraryDownload> downloads;
    std::optional<std::vector<LibraryRule>> rules;
    std::optional<json::Value> natives;  // kept as read, never used
};

struct AssetIndexInfo {
    std::string id;
};

// `inherits_from` names the version file this one builds on, when it has one.
struct VersionJson {
    std::string main_class;
    std::optional<std::string> inherits_from;
    std::vector<Library> libraries;
    std::optional<AssetIndexInfo> asset_index;
};

// One version file's bytes as a `VersionJson`, or the JSON reader's text.
Result<VersionJson> read_version_json(std::string_view bytes);

}  // namespace kestrovane

// The record mappings below link the version file's JSON keys to these members, so each key listed
// is one the reader fills.
template <>
struct kestrovane::json::Record<kestrovane::LibraryOs> {
    static constexpr std::string_view name = "LibraryOs";
    static constexpr auto fields = std::tuple{field("name", &LibraryOs::name)};
};

template <>
struct kestrovane::json::Record<kestrovane::LibraryRule> {
    static constexpr std::string_view name = "LibraryRule";
    static constexpr auto fields = std::tuple{field("action", &LibraryRule::action), field("os", &LibraryRule::os)};
};

template <>
struct kestrovane::json::Record<kestrovane::LibraryArtifact> {
    static constexpr std::string_view name = "LibraryArtifact";
    static constexpr auto fields = std::tuple{field("path", &LibraryArtifact::path)};
};

template <>
struct kestrovane::json::Record<kestrovane::LibraryDownload> {
    static constexpr std::string_view name = "LibraryDownload";
    static constexpr auto fields = std::tuple{field("artifact", &LibraryDownload::artifact)};
};

// "natives" is read into a raw JSON value, without any check of its shape.
template <>
struct kestrovane::json::Record<kestrovane::Library> {
    static constexpr std::string_view name = "Library";
    static constexpr auto fields = std::tuple{
        field("name", &Library::name),
        field("downloads", &Library::downloads),
        field("rules", &Library::rules),
        field("natives", &Library::natives),
    };
};

template <>
struct kestrovane::json::Record<kestrovane::AssetIndexInfo> {
    static constexpr std::string_view name = "AssetIndexInfo";
    static constexpr auto fields = std::tuple{field("id", &AssetIndexInfo::id)};
};

// Keys are the file's camelCase names; "libraries" uses `defaulted` where every other key here
// uses `field`.
template <>
struct kestrovane::json::Record<kestrovane::VersionJson> {
    static constexpr std::string_view name = "VersionJson";
    static constexpr auto fields = std::tuple{
        field("mainClass", &VersionJson::main_class),
        field("inheritsFrom", &VersionJson::inherits_from),
        defaulted("libraries", &VersionJson::libraries),
        field("assetIndex", &VersionJson::asset_index),
    };
};
