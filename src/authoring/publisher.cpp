#include "authoring/publisher.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fstream>
#include <pugixml.hpp>
#include <random>
#include <set>
#include <sstream>

#include "authoring/game_package.h"
#include "state/game_name.h"

namespace fs = std::filesystem;

namespace authoring {

namespace {

const char* const kLangs[] = {"ru", "en"};
// A game folder's folders, links followed, go at most this deep (a link to a folder above
// would otherwise be walked for ever).
constexpr int kMaxFolderDepth = 16;

// One publish at a time per tree: the catalogues and server lists are read, changed and
// replaced under an exclusive lock of TREE/Velmora/.publish.lock, so that publishes at once
// wait for each other instead of each replacing what the other just wrote.
class TreeLock {
 public:
  TreeLock(const fs::path& tree, std::string& error) {
    std::error_code ec;
    const fs::path dir = tree / "Velmora";
    fs::create_directories(dir, ec);
    const fs::path file = dir / ".publish.lock";
    fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    int r = -1;
    while (fd_ >= 0 && (r = ::flock(fd_, LOCK_EX)) != 0 && errno == EINTR) {
    }
    if (fd_ < 0 || r != 0) error = "cannot lock " + file.string() + ": " + std::strerror(errno);
  }
  ~TreeLock() {
    if (fd_ >= 0) ::close(fd_);  // closing releases the lock
  }
  TreeLock(const TreeLock&) = delete;
  TreeLock& operator=(const TreeLock&) = delete;

 private:
  int fd_ = -1;
};

std::string today() {
  const std::time_t now = std::time(nullptr);
  std::tm t{};
  gmtime_r(&now, &t);
  char buf[16];
  std::strftime(buf, sizeof buf, "%d.%m.%Y", &t);
  return buf;
}

std::string folderName(const fs::path& p) {
  const fs::path full = fs::absolute(p).lexically_normal();
  return full.has_filename() ? full.filename().string() : full.parent_path().filename().string();
}

// Written without indentation: readers of catalogues and server lists may take any node
// under the root, white space between elements included, for an entry.
std::string toText(const pugi::xml_document& doc) {
  std::ostringstream s;
  s << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";
  doc.save(s, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
  s << "\n";
  return s.str();
}

// The document at `file`, or a new one with an empty root named `root` when there is none.
bool loadOrCreate(const fs::path& file, const char* root, const char* what, pugi::xml_document& doc,
                  std::string& error) {
  if (!fs::exists(file)) {
    doc.append_child(root);
    return true;
  }
  if (doc.load_file(file.c_str()) && doc.document_element()) return true;
  error = file.string() + " is not a " + what + " that can be read";
  return false;
}

// The text of a game document's first element of that name, or "".
std::string gameField(const fs::path& gameDir, const std::string& lang, const char* name) {
  pugi::xml_document doc;
  if (!doc.load_file((gameDir / ("game_xml_" + lang + ".xml")).c_str())) return "";
  for (pugi::xml_node section : doc.document_element().children())
    if (pugi::xml_node e = section.child(name)) return e.text().get();
  return "";
}

// What the publish will put in place: new files and folders staged beside their targets.
class Staging {
 public:
  explicit Staging(fs::path servers) : servers_(std::move(servers)) {
    std::random_device rd;
    tag_ = ".publish-" + std::to_string(::getpid()) + "-" + std::to_string(rd() % 1000000);
  }
  ~Staging() { rollback(); }

  fs::path stagedPath(const fs::path& target) const {
    return target.parent_path() / (target.filename().string() + tag_);
  }
  // Writes `text` beside `target`, to be renamed into place by commit.
  bool stageFile(const fs::path& target, const std::string& text, std::string& error) {
    std::error_code ec;
    fs::create_directories(target.parent_path(), ec);
    const fs::path tmp = stagedPath(target);
    {
      std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
      out << text;
      out.flush();
      if (!out) {
        error = "cannot write " + tmp.string();
        fs::remove(tmp, ec);
        return false;
      }
    }
    items_.push_back({target, tmp, {}, false});
    return true;
  }
  // Copies the regular files of `from` beside `target`, but those of `skip` (paths relative
  // to `from`). Links are followed as check follows them, so the copy holds what was checked.
  bool stageFolder(const fs::path& from, const fs::path& target, const std::set<std::string>& skip,
                   std::string& error) {
    std::error_code ec;
    const fs::path tmp = stagedPath(target);
    fs::remove_all(tmp, ec);
    fs::create_directories(tmp, ec);
    items_.push_back({target, tmp, {}, false});
    for (auto it = fs::recursive_directory_iterator(
             from, fs::directory_options::follow_directory_symlink, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
      if (it.depth() > kMaxFolderDepth) {
        error = "cannot copy " + from.string() + ": folders nested deeper than " +
                std::to_string(kMaxFolderDepth) + " (a link to a folder above it?)";
        return false;
      }
      const fs::path rel = it->path().lexically_relative(from);
      if (it->is_directory()) {
        fs::create_directories(tmp / rel, ec);
      } else if (it->is_regular_file() && !skip.count(rel.generic_string())) {
        fs::copy_file(it->path(), tmp / rel, fs::copy_options::overwrite_existing, ec);
      }
      if (ec) break;
    }
    if (ec) error = "cannot copy " + from.string() + ": " + ec.message();
    return !ec;
  }
  // Renames every staged item into place; the old ones are kept aside until all are in.
  bool commit(std::string& error) {
    for (Item& i : items_) {
      std::error_code ec;
      const fs::file_status st = fs::symlink_status(i.target, ec);
      if (fs::is_regular_file(st)) {
        // A file is replaced by one rename, so it is never missing; a link to the old one is
        // kept for putting it back.
        i.backup = i.target.parent_path() / (i.target.filename().string() + tag_ + ".old");
        fs::remove_all(i.backup, ec);
        fs::create_hard_link(i.target, i.backup, ec);
        if (ec) fs::copy_file(i.target, i.backup, ec);
        if (ec) {
          error = "cannot keep a copy of " + i.target.string() + ": " + ec.message();
          i.backup.clear();
          return false;
        }
      } else if (fs::exists(st)) {
        i.backup = i.target.parent_path() / (i.target.filename().string() + tag_ + ".old");
        fs::remove_all(i.backup, ec);
        fs::rename(i.target, i.backup, ec);
        if (ec) {
          error = "cannot move aside " + i.target.string() + ": " + ec.message();
          i.backup.clear();
          return false;
        }
      }
      fs::rename(i.staged, i.target, ec);
      if (ec) {
        error = "cannot put " + i.target.string() + " in place: " + ec.message();
        return false;
      }
      i.done = true;
    }
    for (Item& i : items_) {
      std::error_code ec;
      if (!i.backup.empty()) fs::remove_all(i.backup, ec);
    }
    items_.clear();
    return true;
  }

 private:
  // Puts back whatever commit had replaced and removes what was staged.
  void rollback() {
    for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
      std::error_code ec;
      if (it->done && fs::is_directory(fs::symlink_status(it->target, ec)))
        fs::remove_all(it->target, ec);
      if (!it->backup.empty())
        fs::rename(it->backup, it->target, ec);
      else if (it->done)
        fs::remove_all(it->target, ec);
      fs::remove_all(it->staged, ec);
    }
    items_.clear();
  }

  struct Item {
    fs::path target, staged, backup;
    bool done = false;
  };
  fs::path servers_;
  std::string tag_;
  std::vector<Item> items_;
};

}  // namespace

PublishResult publish(const PublishOptions& o) {
  PublishResult r;
  if (!state::validIdentifier(o.server)) {
    r.error =
        "--server: a server identifier is made of letters, digits, \"_\" and \"-\": " + o.server;
    return r;
  }
  if (!o.block.empty() && !state::validIdentifier(o.block)) {
    r.error = "--block: a block identifier is made of letters, digits, \"_\" and \"-\": " + o.block;
    return r;
  }
  std::vector<std::string> ids;
  std::vector<std::set<std::string>> unused;
  for (const fs::path& g : o.games) {
    const std::string id = folderName(g);
    if (!state::validIdentifier(id)) {
      r.error =
          "a game folder is named by its identifier (letters, digits, \"_\" and \"-\"): " + id;
      return r;
    }
    if (std::count(ids.begin(), ids.end(), id)) {
      r.error = "the game " + id + " is given twice";
      return r;
    }
    ids.push_back(id);
    CheckReport c = checkGame(g);
    unused.emplace_back();
    for (const Finding& f : c.findings)
      if (f.code == "file-unused") unused.back().insert(f.file);
    if (c.errors()) r.refused.push_back(std::move(c));
  }
  if (!r.refused.empty()) {
    r.error = std::to_string(r.refused.size()) + " of the games have errors; nothing was published";
    return r;
  }

  const TreeLock lock(o.tree, r.error);
  if (!r.error.empty()) return r;
  const fs::path servers = o.tree / "Velmora" / "Servers";
  const fs::path server = servers / o.server;
  Staging stage(servers);
  for (size_t i = 0; i < ids.size(); ++i) {
    if (!stage.stageFolder(o.games[i], server / ids[i], unused[i], r.error)) return r;
    for (const std::string& f : unused[i]) r.leftOut.push_back(ids[i] + "/" + f);
  }

  // Catalogues: the blocks already there stay as they are; a game not yet listed goes into the
  // block asked for, or gets a block of its own named by its title in that language.
  std::set<std::string> listed;
  for (const char* lang : kLangs) {
    const fs::path file = server / ("myList_xml_" + std::string(lang) + ".xml");
    pugi::xml_document doc;
    if (!loadOrCreate(file, "mylist", "catalogue", doc, r.error)) return r;
    pugi::xml_node root = doc.document_element();
    std::set<std::string> here;
    pugi::xml_node chosen;
    for (pugi::xml_node block : root.children()) {
      if (!o.block.empty() && o.block == block.child("blockid").text().get()) chosen = block;
      for (pugi::xml_node game : block.child("blockgames").children("game"))
        here.insert(game.text().get());
    }
    auto title = [&](const std::string& id) {
      return gameField(stage.stagedPath(server / id), lang, "gamename");
    };
    for (size_t i = 0; i < ids.size(); ++i) {
      if (here.count(ids[i])) continue;
      pugi::xml_node block = chosen;
      if (!block) {
        block = root.append_child("block");
        block.append_child("blockid").text() =
            (o.block.empty() ? "block_" + ids[i] : o.block).c_str();
        block.append_child("blockname").text() =
            (o.blockName.empty() ? title(ids[i]) : o.blockName).c_str();
        block.append_child("blockgames");
        if (!o.block.empty()) chosen = block;
      }
      pugi::xml_node games = block.child("blockgames");
      if (!games) games = block.append_child("blockgames");
      games.append_child("game").text() = ids[i].c_str();
      here.insert(ids[i]);
    }
    if (chosen && !o.blockName.empty()) {
      pugi::xml_node name = chosen.child("blockname");
      if (!name) name = chosen.insert_child_before("blockname", chosen.child("blockgames"));
      name.text() = o.blockName.c_str();
    }
    listed.insert(here.begin(), here.end());
    if (!stage.stageFile(file, toText(doc), r.error)) return r;
  }
  if (!fs::exists(server / "server_preview.jpg")) {
    auto preview = readFile(o.games.front() / "game_preview.jpg");
    if (preview && !stage.stageFile(server / "server_preview.jpg", *preview, r.error)) return r;
  }

  // The availability check the client asks before anything else, beside the servers: its
  // whole answer is "ok". The text has no PHP tags, so a host that runs .php files answers the
  // same as one that serves them as they are.
  const fs::path check = o.tree / "Velmora" / "Scripts" / "statistic" / "v3_0" / "check.php";
  if (!fs::exists(check) && !stage.stageFile(check, "ok", r.error)) return r;

  // The server list: this server's entry with its number of games and the update date.
  const std::string date = o.date.empty() ? today() : o.date;
  for (const char* lang : kLangs) {
    const fs::path file = servers / ("wserverlist_" + std::string(lang) + ".xml");
    pugi::xml_document doc;
    if (!loadOrCreate(file, "serverlist", "server list", doc, r.error)) return r;
    pugi::xml_node root = doc.document_element();
    pugi::xml_node entry;
    for (pugi::xml_node s : root.children())
      if (std::string(s.child("serverid").text().get()) == o.server) entry = s;
    if (!entry) {
      entry = root.append_child("server");
      entry.append_child("serverid").text() = o.server.c_str();
    }
    auto set = [&entry](const char* name, const std::string& value) {
      pugi::xml_node e = entry.child(name);
      if (!e) e = entry.append_child(name);
      e.text() = value.c_str();
    };
    if (!o.name.empty())
      set("servername", o.name);
    else if (!entry.child("servername"))
      set("servername", o.server);
    set("servernumgames", std::to_string(listed.size()));
    set("serverupdate", date);
    if (!stage.stageFile(file, toText(doc), r.error)) return r;
  }

  if (!stage.commit(r.error)) return r;
  r.ok = true;
  r.published = ids;
  return r;
}

}  // namespace authoring
