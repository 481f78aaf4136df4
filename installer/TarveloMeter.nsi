; Windows installer: the 32-bit plug-in, the 64-bit one on 64-bit Windows, the manual and the
; licences, the Help registry value in the registry views both plug-ins read, and an uninstaller
; that takes all of it away again.
;
; makensis -DVERSION=2.0.0 -DDLL32=<path> -DDLL64=<path> -DMANUAL_DIR=<dir> -DLICENSE_DIR=<dir>
;          -DOUTFILE=<path> TarveloMeter.nsi
;
; Silent install: setup.exe /S [/VST32=<folder>] [/VST64=<folder>] [/D=<folder for the manual>]
; (/D= must come last and unquoted, as NSIS wants it). Silent uninstall: Uninstall.exe /S.

Unicode true
SetCompressor /SOLID lzma

!include MUI2.nsh
!include x64.nsh
!include LogicLib.nsh
!include FileFunc.nsh

!ifndef VERSION
  !define VERSION 2.0.0
!endif
!ifndef OUTFILE
  !define OUTFILE "TarveloMeter-${VERSION}-setup.exe"
!endif
!define PRODUCT "Tarvelo Meter"
!define VENDOR "Tarvelo"
!define SETTINGS_KEY "SOFTWARE\Tarvelo\Tarvelo Meter VST"
!define UNINSTALL_KEY "SOFTWARE\Microsoft\Windows\CurrentVersion\Uninstall\TarveloMeter"
!define PLUGIN_FILE "TarveloMeter.dll"

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
RequestExecutionLevel admin
InstallDir "$PROGRAMFILES64\${VENDOR}\${PRODUCT}"
BrandingText "${PRODUCT} ${VERSION}"

VIProductVersion "${VERSION}.0"
VIAddVersionKey "ProductName" "${PRODUCT}"
VIAddVersionKey "CompanyName" "${VENDOR}"
VIAddVersionKey "FileDescription" "${PRODUCT} ${VERSION} setup"
VIAddVersionKey "FileVersion" "${VERSION}.0"
VIAddVersionKey "ProductVersion" "${VERSION}.0"
VIAddVersionKey "LegalCopyright" "${VENDOR}"

Var Vst32Dir
Var Vst64Dir

!define MUI_ABORTWARNING

!define MUI_PAGE_HEADER_TEXT "32-bit plug-in folder"
!define MUI_PAGE_HEADER_SUBTEXT "Where 32-bit VST hosts look for plug-ins."
!define MUI_DIRECTORYPAGE_TEXT_TOP "Setup puts the 32-bit plug-in (${PLUGIN_FILE}) into this folder. Choose the folder your 32-bit host scans for VST plug-ins."
!define MUI_DIRECTORYPAGE_VARIABLE $Vst32Dir
!insertmacro MUI_PAGE_DIRECTORY

!define MUI_PAGE_HEADER_TEXT "64-bit plug-in folder"
!define MUI_PAGE_HEADER_SUBTEXT "Where 64-bit VST hosts look for plug-ins."
!define MUI_DIRECTORYPAGE_TEXT_TOP "Setup puts the 64-bit plug-in (${PLUGIN_FILE}) into this folder. Choose the folder your 64-bit host scans for VST plug-ins."
!define MUI_DIRECTORYPAGE_VARIABLE $Vst64Dir
!define MUI_PAGE_CUSTOMFUNCTION_PRE Skip64BitPage
!define MUI_PAGE_CUSTOMFUNCTION_LEAVE Check64BitFolder
!insertmacro MUI_PAGE_DIRECTORY

!define MUI_PAGE_HEADER_TEXT "Manual folder"
!define MUI_PAGE_HEADER_SUBTEXT "Where the manual and the licences go."
!define MUI_DIRECTORYPAGE_TEXT_TOP "Setup puts the manual, the licences and the uninstaller into this folder. The plug-in's Help entry opens the manual from here."
!insertmacro MUI_PAGE_DIRECTORY

!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "English"

Function .onInit
  ${If} ${RunningX64}
    SetRegView 64
    StrCpy $Vst32Dir "$PROGRAMFILES32\Steinberg\VstPlugins"
    StrCpy $Vst64Dir "$PROGRAMFILES64\Steinberg\VstPlugins"
  ${Else}
    StrCpy $Vst32Dir "$PROGRAMFILES\Steinberg\VstPlugins"
    StrCpy $Vst64Dir ""
  ${EndIf}
  ; A new version goes where the previous one was.
  ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "Vst32Dir"
  ${If} $0 != ""
    StrCpy $Vst32Dir $0
  ${EndIf}
  ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "Vst64Dir"
  ${If} $0 != ""
  ${AndIf} ${RunningX64}
    StrCpy $Vst64Dir $0
  ${EndIf}
  ${GetParameters} $R0
  ClearErrors
  ${GetOptions} $R0 "/VST32=" $R1
  ${IfNot} ${Errors}
    StrCpy $Vst32Dir $R1
  ${EndIf}
  ClearErrors
  ${GetOptions} $R0 "/VST64=" $R1
  ${IfNot} ${Errors}
  ${AndIf} ${RunningX64}
    StrCpy $Vst64Dir $R1
  ${EndIf}
FunctionEnd

Function Skip64BitPage
  ${IfNot} ${RunningX64}
    Abort
  ${EndIf}
FunctionEnd

; Both plug-ins have the same file name; in one folder the second would replace the first.
Function Check64BitFolder
  ${If} $Vst64Dir == $Vst32Dir
    MessageBox MB_ICONEXCLAMATION|MB_OK "The 32-bit and the 64-bit plug-in need different folders."
    Abort
  ${EndIf}
FunctionEnd

Section "Tarvelo Meter" Main
  SectionIn RO
  ${If} ${RunningX64}
  ${AndIf} $Vst64Dir == $Vst32Dir
    DetailPrint "The 32-bit and the 64-bit plug-in need different folders: $Vst32Dir"
    SetErrorLevel 2
    Abort
  ${EndIf}

  SetOutPath "$Vst32Dir"
  File "/oname=${PLUGIN_FILE}" "${DLL32}"
  ${If} ${RunningX64}
    SetOutPath "$Vst64Dir"
    File "/oname=${PLUGIN_FILE}" "${DLL64}"
  ${EndIf}

  SetOutPath "$INSTDIR\manual"
  File /r "${MANUAL_DIR}\*.*"
  SetOutPath "$INSTDIR\licences"
  File /r "${LICENSE_DIR}\*.*"
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\Uninstall.exe"

  ; The 32-bit plug-in on 64-bit Windows reads the 32-bit view, the 64-bit one the 64-bit view.
  SetRegView 32
  WriteRegStr HKLM "${SETTINGS_KEY}" "Help_file" "$INSTDIR\manual\index.html"
  ${If} ${RunningX64}
    SetRegView 64
    WriteRegStr HKLM "${SETTINGS_KEY}" "Help_file" "$INSTDIR\manual\index.html"
  ${EndIf}

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${VENDOR}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Vst32Dir" "$Vst32Dir"
  ${If} ${RunningX64}
    WriteRegStr HKLM "${UNINSTALL_KEY}" "Vst64Dir" "$Vst64Dir"
  ${EndIf}
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Function un.onInit
  ${If} ${RunningX64}
    SetRegView 64
  ${EndIf}
FunctionEnd

; Folders go only when empty: a plug-in folder shared with other plug-ins stays.
Section "Uninstall"
  ReadRegStr $Vst32Dir HKLM "${UNINSTALL_KEY}" "Vst32Dir"
  ReadRegStr $Vst64Dir HKLM "${UNINSTALL_KEY}" "Vst64Dir"
  ${If} $Vst32Dir != ""
    Delete "$Vst32Dir\${PLUGIN_FILE}"
    RMDir "$Vst32Dir"
    RMDir "$Vst32Dir\.."
  ${EndIf}
  ${If} $Vst64Dir != ""
    Delete "$Vst64Dir\${PLUGIN_FILE}"
    RMDir "$Vst64Dir"
    RMDir "$Vst64Dir\.."
  ${EndIf}

  RMDir /r "$INSTDIR\manual"
  RMDir /r "$INSTDIR\licences"
  Delete "$INSTDIR\Uninstall.exe"
  RMDir "$INSTDIR"
  RMDir "$INSTDIR\.."

  SetRegView 32
  DeleteRegValue HKLM "${SETTINGS_KEY}" "Help_file"
  DeleteRegKey /ifempty HKLM "${SETTINGS_KEY}"
  DeleteRegKey /ifempty HKLM "SOFTWARE\Tarvelo"
  ${If} ${RunningX64}
    SetRegView 64
    DeleteRegValue HKLM "${SETTINGS_KEY}" "Help_file"
    DeleteRegKey /ifempty HKLM "${SETTINGS_KEY}"
    DeleteRegKey /ifempty HKLM "SOFTWARE\Tarvelo"
  ${EndIf}
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
