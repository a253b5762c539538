/* The floor for one whole 3-4-5 run: the same writes and reads as the program, and no logic. */

#include <string.h>
#include <unistd.h>

static void schreibe(const char* text)
{
    (void)!write(STDOUT_FILENO, text, strlen(text));
}

int main(void)
{
    char puffer[4096];
    schreibe("Laenge der ersten Seite: ");
    (void)!read(STDIN_FILENO, puffer, sizeof puffer);
    schreibe("Laenge der zweiten Seite: ");
    schreibe("Laenge der dritten Seite: ");
    schreibe("ist rechtwinklig\n");
    schreibe("\nDamit sich dieses Fenster nicht sofort schliesst");
    schreibe("\nmuss anders als bei Ihrem Java-Programm die ");
    schreibe("\n<Return>-Taste zum Beenden und Schliessen des Fensters");
    schreibe("\ngedrueckt werden.\n");
    return 0;
}
