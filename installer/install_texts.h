// Every text the installer shows: its window, controls and message boxes.
//
//   window and controls     title, button captions, labels, start entries
//   progress                the text after the share
//   failures                source, destination and directory failures
//   conversation            no Program Manager, completion, refused group
//   refused entries         delimiters in the directory or the group name
#pragma once

namespace install_texts {

// Window and controls.
inline constexpr char kWindowTitle[] = "Quillet Installation";
inline constexpr char kInstallButton[] = "Install";
inline constexpr char kCancelButton[] = "Cancel";
inline constexpr char kDirectoryLabel[] = "Directory";
inline constexpr char kGroupLabel[] = "Group Name";
inline constexpr char kProgressStart[] = "0% Done";
inline constexpr char kDefaultDirectory[] = "C:\\QUILLET";
inline constexpr char kDefaultGroup[] = "Quillet";

// Progress: the share, right-aligned in two places, then this.
inline constexpr char kProgressSuffix[] = "% Done";

// Failures of the copy; each ends the installer. A file failure's text is
// followed by the file and the cause, each on a line of its own.
inline constexpr char kSourceFileError[] = "Source file error";
inline constexpr char kDestinationFileError[] = "Destination file error";
inline constexpr char kFileErrorCaption[] = "File Error";
// Followed directly by the directory as typed, less one trailing backslash.
inline constexpr char kDirectoryErrorPrefix[] = "Can not create directory ";
inline constexpr char kDirectoryErrorCaption[] = "Directory Error";

// The conversation with Program Manager.
inline constexpr char kNoProgramManager[] = "Cannot establish DDE link to Program Manager.";
inline constexpr char kErrorCaption[] = "Error";
inline constexpr char kInstallationComplete[] = "Installation Complete";
inline constexpr char kCompleteCaption[] = "Done";
inline constexpr char kGroupNotCreated[] =
    "The files were copied, but Program Manager could not create the group.";

// Entries refused before anything is created: these characters separate
// the commands and parameters Program Manager receives.
inline constexpr char kDirectoryRefused[] =
    "The directory cannot contain any of these characters: [ ] ( ) , \"";
inline constexpr char kGroupRefused[] =
    "The group name cannot contain any of these characters: [ ] ( ) , \"";

// The caption of the program item in the group.
inline constexpr char kItemCaption[] = "Quillet";

}  // namespace install_texts
