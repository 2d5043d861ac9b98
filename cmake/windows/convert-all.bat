@echo off
rem convert-all.bat: expands every .dat file of a folder into NAME.cd144
rem beside it, with the talven.exe next to this file. The folder is this
rem file's own, or the one dropped on it, or the one named as its argument:
rem
rem     convert-all.bat C:\obs\january
rem
rem The files that failed are listed with talven's report, and a one-line
rem summary ends the run. The exit status is the number of failed files.
setlocal EnableExtensions DisableDelayedExpansion
set "talven=%~dp0talven.exe"
set "folder=%~dp0."
if not "%~1"=="" set "folder=%~1"
for %%D in ("%folder%") do set "folder=%%~fD"
if not exist "%folder%\*" (
  echo No such folder: "%folder%"
  pause
  exit /b 1
)
set /a converted=0, failed=0
set "failures=%TEMP%\talven-failed-%RANDOM%%RANDOM%.txt"
type nul > "%failures%"
echo Expanding the .dat files in "%folder%"
rem "*.dat" also matches longer extensions through their short names.
pushd "%folder%"
for %%F in (*.dat) do if /i "%%~xF"==".dat" call :expand "%%~fF"
popd
echo.
if %failed% gtr 0 (
  echo These files failed:
  type "%failures%"
)
del "%failures%" 2> nul
set /a total=converted + failed
echo %converted% of %total% .dat files expanded, %failed% failed.
pause
exit /b %failed%

rem :expand FILE runs talven.exe on one file; its screen is dropped, its
rem error report shown.
:expand
echo 1| "%talven%" "%~1" "%~dpn1.cd144" > nul
if %errorlevel% equ 0 (
  set /a converted+=1
  echo   %~nx1
  exit /b 0
)
set /a failed+=1
echo   %~nx1 FAILED
echo   %~nx1>> "%failures%"
exit /b 0
