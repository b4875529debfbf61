#pragma once
// The last step of a durable write where the file system lives in memory and
// is copied out to storage: on the web, the save folder's copy in IndexedDB,
// which the page writes in one transaction per flush. Elsewhere fsync has
// already made the write durable and Flush does nothing.
namespace engine {

class StorageSync {
 public:
  // Starts copying every change under the save folder out; returns at once.
  // Calls made while a copy is under way are folded into one more copy.
  static void Flush();
};

}  // namespace engine
