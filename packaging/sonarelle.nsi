; The Sonarelle setup program, built by scripts/package from the staged program folder:
;   makensis -INPUTCHARSET UTF8 -DVERSION=0.98.0 -DSTAGE=<folder> -DICON=<ico> -DOUTFILE=<exe> sonarelle.nsi
; Per-user: no administrator rights, the program in a folder the user can write to (the player
; keeps its INI and favourites beside itself).
; A 64-bit setup program: the player itself is x86-64 only.
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user

!include "MUI2.nsh"
!include "LogicLib.nsh"
!include "FileFunc.nsh"

!define PRODUCT "Sonarelle"
!define UNINST_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Sonarelle"
!define MENU_FOLDER "Sonarelle多媒体播放器"
; The player's single-instance mutex: an update or removal must not race a running player.
!define PLAYER_MUTEX "TSonarelle_player_QZ"

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Sonarelle"
InstallDirRegKey HKCU "${UNINST_KEY}" "InstallLocation"
BrandingText "${PRODUCT} ${VERSION}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN "$INSTDIR\Sonarelle.exe"
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "${STAGE}\LICENSE.txt"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "SimpChinese"
!insertmacro MUI_LANGUAGE "English"

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileDescription" "${PRODUCT} setup"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "LegalCopyright" "© 2026 The Sonarelle developers"

LangString PlayerRunning ${LANG_SIMPCHINESE} "Sonarelle 正在运行。请先退出播放器，再点“重试”。"
LangString PlayerRunning ${LANG_ENGLISH} "Sonarelle is running. Quit the player, then click Retry."
LangString AskRemoveData ${LANG_SIMPCHINESE} "是否同时删除您的收藏夹（Quor SCJ）和设置（Sonarelle.ini）？$\r$\n选“否”则保留它们，重新安装后仍可使用。"
LangString AskRemoveData ${LANG_ENGLISH} "Also remove your favourites (Quor SCJ) and settings (Sonarelle.ini)?$\r$\nChoose No to keep them for a later installation."

; Waits until no player runs; in silent mode gives up at once.
!macro WaitForPlayer un
Function ${un}WaitForPlayer
  retry:
  System::Call 'kernel32::OpenMutexW(i 0x00100000, i 0, w "${PLAYER_MUTEX}") p .r0'
  ${If} $0 P<> 0
    System::Call 'kernel32::CloseHandle(p r0)'
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "$(PlayerRunning)" /SD IDCANCEL IDRETRY retry
    SetErrorLevel 2
    Quit
  ${EndIf}
FunctionEnd
!macroend
!insertmacro WaitForPlayer ""
!insertmacro WaitForPlayer "un."

Function .onInit
  SetShellVarContext current
  Call WaitForPlayer
FunctionEnd

Section "Sonarelle" SecMain
  SectionIn RO
  SetShellVarContext current
  ; Only the program's own files: an update leaves the user's INI, favourites, skins and
  ; plug-ins where they are.
  SetOutPath "$INSTDIR"
  File "${STAGE}\Sonarelle.exe"
  File "${STAGE}\说明.txt"
  File "${STAGE}\LICENSE.txt"
  SetOutPath "$INSTDIR\Plugins"
  File "${STAGE}\Plugins\Vexillo.dll"
  File "${STAGE}\Plugins\SonarelleAudio.dll"
  File "${STAGE}\Plugins\SonarelleNowPlaying.dll"
  CreateDirectory "$INSTDIR\skins"
  SetOutPath "$INSTDIR"

  WriteUninstaller "$INSTDIR\Uninstall.exe"
  CreateDirectory "$SMPROGRAMS\${MENU_FOLDER}"
  CreateShortcut "$SMPROGRAMS\${MENU_FOLDER}\Sonarelle.lnk" "$INSTDIR\Sonarelle.exe"

  WriteRegStr HKCU "${UNINST_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKCU "${UNINST_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINST_KEY}" "Publisher" "The Sonarelle developers"
  WriteRegStr HKCU "${UNINST_KEY}" "DisplayIcon" "$INSTDIR\Sonarelle.exe,0"
  WriteRegStr HKCU "${UNINST_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINST_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
  WriteRegStr HKCU "${UNINST_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINST_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINST_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  IntFmt $0 "0x%08X" $0
  WriteRegDWORD HKCU "${UNINST_KEY}" "EstimatedSize" "$0"
SectionEnd

Function un.onInit
  SetShellVarContext current
  Call un.WaitForPlayer
FunctionEnd

; The player associates file types for this user under Software\Classes: each ".ext" key's
; default value names the "Sonarelle" type. Only keys that still name it are touched.
Function un.RemoveAssociations
  ; From the last key down, so that a removed key never shifts one not yet seen.
  StrCpy $0 0
  count:
    EnumRegKey $1 HKCU "Software\Classes" $0
    StrCmp $1 "" counted
    IntOp $0 $0 + 1
    Goto count
  counted:
  loop:
    IntCmp $0 0 done done
    IntOp $0 $0 - 1
    EnumRegKey $1 HKCU "Software\Classes" $0
    StrCpy $2 $1 1
    StrCmp $2 "." 0 loop
    ReadRegStr $3 HKCU "Software\Classes\$1" ""
    StrCmp $3 "Sonarelle" 0 loop
    DeleteRegValue HKCU "Software\Classes\$1" ""
    DeleteRegKey /ifempty HKCU "Software\Classes\$1"
    Goto loop
  done:
  DeleteRegKey HKCU "Software\Classes\Sonarelle"
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
FunctionEnd

Section "Uninstall"
  SetShellVarContext current
  Delete "$INSTDIR\Sonarelle.exe"
  Delete "$INSTDIR\说明.txt"
  Delete "$INSTDIR\LICENSE.txt"
  Delete "$INSTDIR\Plugins\Vexillo.dll"
  Delete "$INSTDIR\Plugins\SonarelleAudio.dll"
  Delete "$INSTDIR\Plugins\SonarelleNowPlaying.dll"
  Delete "$SMPROGRAMS\${MENU_FOLDER}\Sonarelle.lnk"
  RMDir "$SMPROGRAMS\${MENU_FOLDER}"
  Delete "$DESKTOP\Sonarelle.lnk"
  Call un.RemoveAssociations
  DeleteRegKey HKCU "${UNINST_KEY}"

  ; The user's favourites and settings go only when the user says so: asked in the dialog,
  ; /REMOVEDATA in silent mode (a silent removal keeps them by default).
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/REMOVEDATA" $1
  ${If} ${Errors}
    MessageBox MB_YESNO|MB_ICONQUESTION|MB_DEFBUTTON2 "$(AskRemoveData)" /SD IDNO IDNO keep
  ${EndIf}
  Delete "$INSTDIR\Sonarelle.ini"
  RMDir /r "$INSTDIR\Quor SCJ"
  keep:

  ; Folders go only when empty: user skins and plug-ins stay.
  RMDir "$INSTDIR\Plugins"
  RMDir "$INSTDIR\skins"
  Delete "$INSTDIR\Uninstall.exe"
  RMDir "$INSTDIR"
SectionEnd
