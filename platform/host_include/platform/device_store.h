// The device's PIM store: pim.db in the device root, read in the device's
// time zone.
//
// Opening it installs the kernel's clock as the store's device zone, so a
// time that names no zone means the same local time to the store, the object
// model and GetLocalTime. The store is shared by the process and reopened
// when the device root changes. For the platform itself and for programs
// that work on the device's data (hosts, tools, tests).
#pragma once

#include <memory>
#include <string>

#include "pim/pim_store.h"

// Exported from the platform library, which hides everything else.
#pragma GCC visibility push(default)

// nullptr on failure, with the reason in *result.
std::shared_ptr<pim::PimStore> OpenDeviceStore(pim::PimResult* result = nullptr);
// GetDeviceRoot()/pim.db.
std::string DeviceStorePath();
// Starts opening the device's store on another thread, so that its first
// user (an item's first read) finds it open or opening; returns at once.
// Call it once the device is prepared.
void PrepareDeviceStore();
// Makes zone-less times read in the device zone without opening the store.
void UseDeviceZoneForPim();
// Posts, now, the change notifications for every change committed so far
// that a subscription has not been told of. They otherwise follow the
// store's file events on a thread of their own, so a host that counts
// itself idle without asking could miss a change it just made.
void DeliverStoreChanges();

#pragma GCC visibility pop
