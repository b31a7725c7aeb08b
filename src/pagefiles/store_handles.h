// The directories of one document's store, held open from the moment they are made until the
// store is deleted, so that deleting the store never looks a path up again: a directory renamed
// or replaced by a link meanwhile cannot redirect the deletion to somebody else's files.
//
// The store is three directories deep: the temporary path (held so that the private directory
// can be removed from it), the private directory made with mkdtemp (mode 0700), and the
// directory "PreviewTempDirectory$$" inside it, which holds the page files.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "pagefiles/directory_handle.h"

namespace folivex::pagefiles {

struct StoreHandles {
  DirectoryHandle temp;    // the temporary path
  DirectoryHandle parent;  // the private directory
  DirectoryHandle store;   // "PreviewTempDirectory$$"
  std::string parentName;  // the private directory's name in the temporary path
  std::string storeName;   // the store's name in the private directory
  // The highest number of a page file ("Page" and the number) made in the store.
  std::uint32_t pageFiles = 0;

  bool held() const { return store.open(); }
  void reset() {
    store.reset();
    parent.reset();
    temp.reset();
    parentName.clear();
    storeName.clear();
    pageFiles = 0;
  }
  // Notes a file made in the store under name.
  void madeFile(std::string_view name);
};

// Makes a new store under temporaryPath (which ends with "/"): the private directory and in it
// the directory storeName, both opened and kept. Throws PlatformError; nothing is left behind
// on a failure.
StoreHandles MakeStore(const std::string& temporaryPath, const std::string& storeName);

// The number of entries in the store, and whether all of them are regular files.
struct StoreContents {
  std::size_t files = 0;
  bool onlyFiles = true;
};
StoreContents ListStore(const StoreHandles& handles);

// Checks that the store and its private directory are still the directories that were made,
// under the names they were made with. Throws PlatformError 76 (path not found) when not.
void CheckStoreInPlace(const StoreHandles& handles);

// Renames the private directory beside itself to a hidden name of its own (or, when that name
// is taken, the store inside its private directory, which nobody else can write to), so that
// neither path leads to the store while it is being deleted. Throws PlatformError.
void DetachStore(StoreHandles& handles);

// Deletes the regular files of the directory open on dirFd; anything else (a subdirectory, a
// symbolic link) is left where it is. Throws PlatformError at the first failure.
void DeleteRegularFiles(int dirFd);

// Deletes the store through its handles: its regular files, the store directory, and the
// private directory, each removed only while it is still the directory that was made.
// Anything that is not a regular file stays and keeps the directories from being removed.
// The page files the store made are deleted by their names in the order of their numbers, the
// order they were made in (each only while it is a regular file; one gone already is passed
// over); only a store that still holds something then is listed, its other regular files
// deleted and the rest left. Throws PlatformError at the first failure; the handles are
// released either way.
void DeleteStore(StoreHandles handles);

// Deletes the store on a worker thread of the process and returns at once. Deletions still
// running when the process exits normally are finished before it ends. Failures there have
// nobody left to be told to and are dropped.
void DeleteStoreLater(StoreHandles handles);
// Waits until every deletion handed to DeleteStoreLater has finished.
void WaitForStoreDeletions();

}  // namespace folivex::pagefiles
