// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

// What a running program leaves on disk while it works, noted in the user's state folder
// ($XDG_STATE_HOME/quillset, else ~/.local/state/quillset; mode 0700), so that a later start
// can put right what a kill left. Each running program has its own record there, a "stem":
// `run-ID.lock`, locked (flock) from the first note to the program's exit, and `run-ID.log`,
// a line for each folder it makes working folders or side files in. Their names carry ID, and
// each folder is noted before the first is made, so a kill at any instant leaves nothing a
// later start cannot find. A record whose lock nobody holds belongs to a program that ended
// without removing it: process ids are reused, a lock is not. At a normal exit it goes.
class RunRecord {
public:
    struct Entry {
        QByteArray kind;    // "work" or "side"
        QByteArray prefix;  // "<folder>/<base>ID-": every name made there begins so
    };

    // The state folder, made private when it is not yet. Throws std::runtime_error when it
    // cannot be had or is not the user's own.
    static QString stateFolder();

    // This program's stem ("<state folder>/run-XXXXXX"), its lock taken now if not yet.
    // Throws std::runtime_error when it cannot be had.
    static QByteArray ownStem();

    // How the names this program gives what it makes of `kind` in `folder` begin:
    // "<folder>/<base>ID-", noted once per folder before it returns. Without a state folder
    // "<folder>/<base>", and nothing is put right later.
    static QByteArray ownNames(const char* kind, const QByteArray& folder, const QByteArray& base);

    // For each record whose lock is free, with that lock now held by us: `body(stem)`, then
    // the record is removed unless the body returns false. Records that vanish or are taken
    // meanwhile are skipped.
    static void forEachEnded(const std::function<bool(const QByteArray& stem)>& body);

    // The notes of a record, in order; lines that do not read are left out.
    static QList<Entry> entries(const QByteArray& stem);

    // The records of in-place rewrites under way of a stem (`<stem>-intent-XXXXXX`).
    static QList<QByteArray> intentsOf(const QByteArray& stem);

    // A small file of the state folder, whole; empty when it cannot be read.
    static QByteArray readWhole(const QByteArray& path);

    // Makes a folder's entries durable (its own fsync). False when it could not.
    static bool syncFolder(const QByteArray& folder);
};
