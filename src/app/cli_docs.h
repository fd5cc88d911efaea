// The man page and the bash and zsh completion of the program, made from the same CLI11
// definitions as its help: the build writes them with `velmora --write-docs DIR`, so a new
// command or option appears in them without anyone listing it.
#pragma once

#include <CLI/CLI.hpp>
#include <filesystem>
#include <string>
#include <vector>

namespace velmora {

// What the documents are made of: the parser with every command, the version, the options
// that work only without a command, and the game identifiers of the shipped collection
// (completed after --game and a command's GAME).
struct CliDocs {
  const CLI::App* app = nullptr;
  std::string version;
  std::vector<std::string> commandless;
  std::vector<std::string> games;
};

std::string manPage(const CliDocs& d);
std::string bashCompletion(const CliDocs& d);
std::string zshCompletion(const CliDocs& d);

// Writes velmora.1, velmora.bash and _velmora into dir. Empty when done, else why not.
std::string writeDocs(const CliDocs& d, const std::filesystem::path& dir);

// The identifiers of the games in a resource folder (the folders with a game document).
std::vector<std::string> gameIdentifiers(const std::filesystem::path& resources);

}  // namespace velmora
